// Application: the app's version text, the screen's sleep and the request to quit.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

/// What the game asks of the running application itself: its version text (for version gates and
/// labels) and quitting. The driver that owns the frame loop installs the quit handler; until it
/// does, a quit request is only remembered, so a headless test can check it.
class Application {
public:
    /// The version text of this build, e.g. "0.1.0".
    static std::string_view VersionText();
    /// Asks the platform to keep the screen from dimming and locking while the app runs (or
    /// lets it sleep again): now when the display is up, and for a display opened later.
    static void KeepScreenAwake(bool awake);
    /// Whether the platform lets the screen sleep now (true without a display).
    static bool ScreenMaySleep();
    /// Tells the player of an error that stops the app before its own screens can: a system
    /// dialog with one OK button where a display can show one, always a console error too.
    static void ShowFatalError(const std::string& title, const std::string& message);

    /// Sets what a quit request does (the frame-loop driver stops its loop).
    void SetQuitHandler(std::function<void()> handler) { quitHandler_ = std::move(handler); }
    /// Asks the app to quit; the handler runs, if one is installed.
    void Quit();
    /// Whether a quit was requested.
    bool QuitRequested() const { return quitRequested_; }

private:
    std::function<void()> quitHandler_;
    bool quitRequested_ = false;
};

}  // namespace Engine
