// LangPanel: switches the game's language and remembers the choice.
#pragma once

#include <string>

#include "framework/panels/UIPanel.h"

namespace Engine {
class Localization;
class Preferences;
}  // namespace Engine

namespace Quarn::Lobby {

/// A code that the localization has selects it, is stored as "selected_locale" (written out at
/// once, so it survives a crash), sends "OnLangChanged" and closes the panel; an unknown code
/// changes nothing and leaves the panel open.
class LangPanel : public UI::UIPanel {
public:
    /// The app's preferences store the choice is kept in, set by the panel's template (none: the
    /// choice lasts for this run only).
    Engine::Preferences* preferences = nullptr;
    /// The app's localization whose locale is switched, set by the panel's template (none:
    /// nothing switches, with a console error).
    Engine::Localization* localization = nullptr;

    void OnSelectLang(const std::string& localeCode);
};

}  // namespace Quarn::Lobby
