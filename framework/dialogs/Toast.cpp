// Toast: a short message that fades in, rises, stays a moment and fades out.
#include "framework/dialogs/Toast.h"

#include <utility>

#include "engine/async/Tweens.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Quarn::Dialog {

namespace {

// Runs a toast as two separate courses, a fade of the root's canvas group and a vertical move of
// the body. Show stores the end action and starts both, together with the fallback timer; the end
// of the fade-in starts the fade-out. The fade-out, the fallback and OnDestroy all end in
// SafeInvoke, where the first to arrive takes the action. OnNewToast builds on the height that
// Show set, so Show must come first.
constexpr float kFadeInSeconds = 0.1f;
constexpr float kStaySeconds = 1.35f;
constexpr float kFadeOutSeconds = 0.5f;
// Ends a toast on game time should its real-time course never finish.
constexpr float kFallbackSeconds = 2.5f;
constexpr float kMoveSeconds = 0.5f;
constexpr float kFirstHeight = 100.0f;
constexpr float kPushStart = 20.0f;
constexpr float kPushStep = 130.0f;

}  // namespace

void Toast::Show(std::string text, std::function<void()> onDestroyAction) {
    this->onDestroyAction = std::move(onDestroyAction);
    if (m_toastText) {
        m_toastText->SetText(std::move(text));
    }
    Engine::SceneObject& root = GetSceneObject();
    Engine::CanvasGroup* group = root.GetComponent<Engine::CanvasGroup>();
    if (group == nullptr) {
        group = &root.AddComponent<Engine::CanvasGroup>();
    }
    group->SetAlpha(0.0f);

    // The callbacks below can fire after the toast or its group is gone, so they hold references
    // and test them instead of using this.
    Engine::Ref<Toast> self(this);
    Engine::Ref<Engine::CanvasGroup> fadeGroup(group);
    auto getAlpha = [fadeGroup] { return fadeGroup ? fadeGroup->Alpha() : 0.0f; };
    auto setAlpha = [fadeGroup](float alpha) {
        if (fadeGroup) {
            fadeGroup->SetAlpha(alpha);
        }
    };
    m_fade = Engine::Tweens::Fade(getAlpha, setAlpha, 1.0f, kFadeInSeconds, &root)
                 .SetUnscaled()
                 .OnComplete([self, getAlpha, setAlpha] {
                     if (!self) {
                         return;
                     }
                     // The stay is the delay of this second fade. At normal speed the course ends
                     // after 0.1 + 1.35 + 0.5 = 1.95 s, ahead of the 2.5 s fallback.
                     self->m_fade = Engine::Tweens::Fade(getAlpha, setAlpha, 0.0f, kFadeOutSeconds,
                                                         &self->GetSceneObject())
                                        .SetDelay(kStaySeconds)
                                        .SetUnscaled()
                                        .OnComplete([self] {
                                            if (!self) {
                                                return;
                                            }
                                            if (self->m_toastBody) {
                                                Engine::SceneObject& body =
                                                    self->m_toastBody->GetSceneObject();
                                                if (&body != &self->GetSceneObject()) {
                                                    Engine::Tweens::Kill(body, false);
                                                }
                                            }
                                            self->SafeInvoke();
                                        });
                 });

    m_fallback = Engine::Tweens::DelayedCall(
        kFallbackSeconds,
        [self] {
            if (self) {
                self->SafeInvoke();
            }
        },
        Engine::TimeMode::Scaled, &root);

    targetY = kFirstHeight;
    MoveBodyTo(targetY);
}

void Toast::OnNewToast() {
    if (!m_toastBody) {
        targetY += kPushStep;
        return;
    }
    Engine::SceneObject& body = m_toastBody->GetSceneObject();
    // The fade and the fallback are tied to the root. When the body is the root itself, killing
    // its tweens would stop those too.
    if (&body != &GetSceneObject()) {
        Engine::Tweens::Kill(body, false);
    }
    // The body jumps a little above its last target and glides on from there. A first push from
    // 100 starts at 120 and ends at 230; a second starts at 250 and ends at 360.
    m_toastBody->SetAnchoredPosition({0.0f, targetY + kPushStart});
    targetY += kPushStep;
    MoveBodyTo(targetY);
}

void Toast::MoveBodyTo(float y) {
    if (!m_toastBody) {
        return;
    }
    Engine::Ref<Engine::RectTransform> body = m_toastBody;
    Engine::Tweens::To([body] { return body ? body->AnchoredPosition().y : 0.0f; },
                       [body](float value) {
                           if (body) {
                               body->SetAnchoredPosition({body->AnchoredPosition().x, value});
                           }
                       },
                       y, kMoveSeconds, &body->GetSceneObject())
        .SetUnscaled();
}

void Toast::SafeInvoke() {
    if (!onDestroyAction) {
        return;
    }
    // The action is moved out and the member emptied before the call, because the action usually
    // destroys this toast: OnDestroy then comes back here and finds nothing to run.
    std::function<void()> action = std::move(onDestroyAction);
    onDestroyAction = nullptr;
    m_fallback.Kill(false);
    action();
}

void Toast::OnDestroy() {
    // A toast destroyed from outside (its scene unloading) still ends once, so that whoever
    // stacks toasts stops counting it.
    SafeInvoke();
}

}  // namespace Quarn::Dialog
