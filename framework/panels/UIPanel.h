// UIPanel: the base of every full-screen or pop-up panel (fade in and out, input blocking).
#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Ease.h"
#include "engine/async/Task.h"
#include "engine/async/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class CanvasGroup;
class RectTransform;
}  // namespace Engine

namespace Quarn::UI {

/// A component on a panel's root object. OpenPanel activates the object, blocks input to what
/// lies behind it, fades the panel in (optionally scaling scaleRoot up) and only then lets the
/// panel itself take input; ClosePanel fades it out and deactivates it. Both run on real time,
/// so panels move while the game is paused at time scale 0. Subclasses fill their content in
/// the four hooks. A closed panel is made non-interactable when its opening starts, so a panel
/// still fading in never takes a click meant for its final state.
///
/// There is no guard between states: opening an open panel replays the opening (alpha kept,
/// scale restarted) and a close during an opening runs alongside it. When the panel's object
/// is destroyed, a pending close still gets its AfterClosePanel, and an opening waiting for its
/// scale-up still gets its AfterOpenPanel (with a warning); both run from the destruction,
/// since the component does not outlive it. An opening destroyed during its fade-in ends
/// cancelled instead.
class UIPanel : public Engine::Component {
public:
    // --- set by the panel's template -------------------------------------------------------
    /// Whether opening plays the scale-up of scaleRoot.
    bool scaleOpen = false;
    /// The element scaled by the opening; required when scaleOpen is set.
    Engine::Ref<Engine::RectTransform> scaleRoot;
    /// Seconds of the scale-up, and the whole length of an opening with it (not below
    /// fadeDuration).
    float scaleTime = 0.2f;
    /// Uniform scale the scale-up starts from.
    float scaleStartSize = 0.2f;
    /// Easing of the scale-up.
    Engine::Ease scaleType = Engine::Ease::OutSine;
    /// Seconds of every fade-in and fade-out.
    float fadeDuration = 0.05f;

    /// Opens the panel; the task finishes when the opening has ended (cancelled when the
    /// panel is destroyed during its fade-in). Callers await it or let it run.
    Engine::Task<void> OpenPanel();
    /// Starts closing the panel (fade-out, then deactivation); returns at once.
    void ClosePanel();
    /// Whether the panel's object is active in the hierarchy.
    bool IsOpen() const;
    /// Whether the panel's object has been destroyed.
    bool IsDestroy() const { return isDestroy; }
    /// The panel's canvas group (found or added on first use); null once destroyed.
    Engine::CanvasGroup* GetCanvasGroup();

    void OnDestroy() override;

protected:
    /// Runs during OpenPanel, once the object is active and blocks input, before animating.
    virtual void OnOpenPanel() {}
    /// Runs when the opening has ended.
    virtual void AfterOpenPanel() {}
    /// Runs when ClosePanel starts, after input is disabled and before the fade-out.
    virtual void OnClosePanel() {}
    /// Runs last in every close, also when the panel was destroyed meanwhile.
    virtual void AfterClosePanel() {}

private:
    Engine::Task<void> RunClose();
    /// False when the panel's destruction ended the fade (without an exception).
    Engine::Task<bool> FadeCanvasGroup(float endAlpha, Engine::CancellationToken token);
    bool Gone() const;

    bool isDestroy = false;
    bool isFirstOpen = true;
    Engine::Tween m_tween;
    Engine::Ref<Engine::CanvasGroup> m_canvasGroup;
    // Openings waiting out their scale-up and closes not yet ended: the destruction ends them.
    int pendingOpenEnds_ = 0;
    int pendingCloses_ = 0;
};

}  // namespace Quarn::UI
