// QuarnLocalization: the one way game code turns a text key into the player's language.
#pragma once

#include <string>
#include <string_view>

namespace Engine {
class Localization;
}

namespace Quarn::Localization {

/// Looks text keys up in the string table "Default" of the localization service for the
/// selected locale (with the service's fallback locale); a key without an entry gives the key
/// itself, so a missing translation shows its key. Static, because every screen asks; the app
/// binds the service once it has created it. Main thread only.
class QuarnLocalization {
public:
    /// The key's text, or the key itself when there is no entry (or no service yet).
    static std::string Get(std::string_view key);
    /// Binds the service lookups go to (null unbinds).
    static void SetService(Engine::Localization* service);
    /// The bound service, or null.
    static Engine::Localization* Service();
};

}  // namespace Quarn::Localization
