// HealthChangeUI: one floating number: it grows, drifts to its end point and fades out.
#include "run_ui/HealthChangeUI.h"

#include <glm/common.hpp>

#include "engine/async/Tweens.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Quarn::UI {

// Plays a floating number that can be shown many times. OnCreate keeps the offset the object was
// built with, Init makes the tweens once, SetText fills the label and StartAnim sets the ends and
// replays the tweens. The callbacks read the ends from members at each step, so changing those
// members is enough to steer tweens that already exist. Call Init before StartAnim, which restarts
// its tweens, and SetText before StartAnim, which takes the label's alpha as the start of the
// fade.
void HealthChangeUI::OnCreate() {
    startPosition = GetSceneObject().GetTransform().LocalPosition();
}

void HealthChangeUI::Init(float finalScale, float scaleTime, float existTime, float fadeValue,
                          float fadeTime, float originScale, float startFadeTime) {
    // Later calls are ignored whole, so the scales and times of the first call hold for the
    // object's life; of these values StartAnim replaces only the fade's end.
    if (inited) {
        return;
    }
    inited = true;
    originScale_ = originScale;
    finalScale_ = finalScale;
    fadeTo_ = fadeValue;
    GetSceneObject().GetTransform().SetLocalScale(glm::vec3(originScale));
    Engine::SceneObject* self = &GetSceneObject();
    // Each tween runs over 0..1 and applies it between the ends StartAnim sets, so one tween
    // serves every showing of the number.
    _scaleTween = Engine::Tweens::Value(0.0f, 1.0f, scaleTime,
                                        [this](float t) {
                                            // From 0.25 to 1.0, for example, t = 0.5 gives a scale
                                            // of 0.625.
                                            GetSceneObject().GetTransform().SetLocalScale(
                                                glm::vec3(glm::mix(originScale_, finalScale_, t)));
                                        })
                      .SetAutoKill(false)
                      .SetTarget(self);
    _moveTween = Engine::Tweens::Value(0.0f, 1.0f, existTime, [this](float t) { ApplyMove(t); })
                     .SetAutoKill(false)
                     .SetTarget(self);
    _fadeTween = Engine::Tweens::Value(0.0f, 1.0f, fadeTime,
                                       [this](float t) {
                                           if (Label) {
                                               // The colour is read back at each step and only its
                                               // alpha changed, which keeps the tint SetText gave.
                                               Engine::Color c = Label->GetColor();
                                               c.a = glm::mix(fadeFrom_, fadeTo_, t);
                                               Label->SetColor(c);
                                           }
                                       })
                     .SetDelay(startFadeTime)
                     .SetAutoKill(false)
                     .SetTarget(self);
    // The list holds pointers so that the members themselves are paused, to wait for StartAnim.
    for (Engine::Tween* tween : {&_scaleTween, &_moveTween, &_fadeTween}) {
        tween->Pause();
    }
}

void HealthChangeUI::SetText(const std::string& text, const Engine::Color& color) {
    if (Label) {
        Label->SetText(text);
        // Full alpha undoes the fade of the previous showing; the alpha of the colour passed in is
        // not used.
        Label->SetColor(Engine::Color{color.r, color.g, color.b, 1.0f});
    }
}

void HealthChangeUI::ApplyMove(float progress) {
    const glm::vec3 at = glm::mix(moveFrom_, moveTo_, progress);
    Engine::RectTransform* rect =
        moveAnchored ? GetSceneObject().GetComponent<Engine::RectTransform>() : nullptr;
    // Without a RectTransform even an anchored number falls back to the world position. The
    // anchored path drops z.
    if (rect != nullptr) {
        rect->SetAnchoredPosition({at.x, at.y});
    } else {
        GetSceneObject().GetTransform().SetPosition(at);
    }
}

void HealthChangeUI::StartAnim(glm::vec3 rootPos, glm::vec3 targetMovePos, float targetFadeValue) {
    Engine::Transform& transform = GetSceneObject().GetTransform();
    // The built offset shifts only the start; the target is used as given.
    moveFrom_ = rootPos + startPosition;
    moveTo_ = targetMovePos;
    // Scale and place are set at once, so a reused number is not left at the end of its last
    // showing until the tweens step.
    transform.SetLocalScale(glm::vec3(originScale_));
    // An interface number is placed by its anchors, a world one by its position.
    ApplyMove(0.0f);
    fadeFrom_ = Label ? Label->GetColor().a : 1.0f;
    fadeTo_ = targetFadeValue;
    _scaleTween.Restart();
    _fadeTween.Restart();
    _moveTween.Restart();
}

}  // namespace Quarn::UI
