// Toast: a short message that fades in, rises, stays a moment and fades out.
#pragma once

#include <functional>
#include <string>

#include "engine/async/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class RectTransform;
class Text;
}  // namespace Engine

namespace Quarn::Dialog {

/// The component on a toast template's root (which also carries a canvas group). Show runs the
/// whole course on real time, so a toast also runs while the game is paused: 0.1 s fade-in,
/// 1.35 s on screen, 0.5 s fade-out, then the end action. A fallback on game time ends it after
/// 2.5 s if that comes first; the end action runs once either way. Each newer toast moves the
/// older ones up by 130 units (OnNewToast).
class Toast : public Engine::Component {
public:
    // --- set by the toast's template -------------------------------------------------------
    /// The part that moves.
    Engine::Ref<Engine::RectTransform> m_toastBody;
    Engine::Ref<Engine::Text> m_toastText;

    /// The body's current target height.
    float targetY = 0.0f;

    /// Shows text and starts the course; onDestroyAction runs once when the toast ends.
    void Show(std::string text, std::function<void()> onDestroyAction);
    /// A newer toast appeared: move this one up from its last target.
    void OnNewToast();

    void OnDestroy() override;

private:
    void SafeInvoke();
    void MoveBodyTo(float y);

    std::function<void()> onDestroyAction;
    Engine::Tween m_fallback;
    Engine::Tween m_fade;
};

}  // namespace Quarn::Dialog
