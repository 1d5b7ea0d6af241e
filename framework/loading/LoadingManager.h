// LoadingManager: the loading icon shown while a scene, panel or dialog loads.
#pragma once

#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/singletons/GlobalSingleton.h"

namespace Engine {
class Button;
class SceneObject;
}  // namespace Engine

namespace Quarn::Main {

/// Shows the loading icon overlay on "ShowLoadingIcon" and hides it on "HideLoadingIcon".
/// Shows are not counted: one hide ends any number of shows. While shown, the overlay's
/// button is locked until timeOutTime seconds of game time have passed (the wait follows the
/// time scale, so it stands still while the game is paused). Every show restarts the time-out. A
/// global manager with authored fields: it comes from the start scene.
class LoadingManager : public Framework::GlobalSingleton<LoadingManager> {
public:
    // --- set by the start scene ------------------------------------------------------------
    /// The loading icon overlay.
    Engine::Ref<Engine::SceneObject> loadingIconObj;
    /// A button on the overlay, locked while the time-out runs.
    Engine::Ref<Engine::Button> loadingObjBtn;
    /// Seconds until the button unlocks.
    float timeOutTime = 5.0f;

    /// Registers the two bus events (at creation, so no early load goes unseen).
    void OnCreate() override;
    /// Removes them while the bus exists and stops a running time-out.
    void OnDestroy() override;

    /// Bus handler: shows the icon, locks its button and restarts the time-out.
    void ShowLoadingIcon(Event::EventArgs& args);
    /// Bus handler: hides the icon and stops the time-out.
    void HideLoadingIcon(Event::EventArgs& args);

    /// Whether the icon is shown.
    bool IsShown() const;
    /// Whether a time-out is running.
    bool IsTimingOut() const { return _cancellationTokenSource != nullptr; }

private:
    static Engine::Task<void> RunTimeOut(Engine::Ref<LoadingManager> self, float seconds,
                                         Engine::CancellationToken token);
    void CancelTimeOut();

    std::unique_ptr<Engine::CancellationSource> _cancellationTokenSource;

    // The bus handlers it hears, removed with it.
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Main
