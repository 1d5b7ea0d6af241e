// AppServices: the platform services the app's managers are given by the start scene.
#pragma once

namespace Engine {
class Localization;
class Preferences;
}  // namespace Engine

namespace Quarn::Main {

/// The platform services one app run owns (GameApp creates them, they outlive every scene),
/// handed to the managers of the start scene as authored references, so that no manager reaches
/// for a global. Each may be null in a test that does not need it; a manager then skips the
/// work that needs it.
struct AppServices {
    Engine::Preferences* preferences = nullptr;
    Engine::Localization* localization = nullptr;
};

}  // namespace Quarn::Main
