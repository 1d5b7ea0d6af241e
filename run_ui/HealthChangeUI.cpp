// HealthChangeUI: one floating number: it grows, drifts to its end point and fades out.
#include "run_ui/HealthChangeUI.h"

#include "engine/async/Tweens.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Quarn::UI {

void HealthChangeUI::OnCreate() {
    startPosition = GetSceneObject().GetTransform().LocalPosition();
}

void HealthChangeUI::Init(float finalScale, float scaleTime, float existTime, float fadeValue,
                          float fadeTime, float originScale, float startFadeTime) {
    if (inited) {
        return;
    }
    inited = true;
    (void)fadeValue;
    finalScale_ = finalScale;
    scaleTime_ = scaleTime;
    existTime_ = existTime;
    fadeTime_ = fadeTime;
    originScale_ = originScale;
    startFadeTime_ = startFadeTime;
}

void HealthChangeUI::SetText(const std::string& text, const Engine::Color& color) {
    if (Label) {
        Label->SetText(text);
        Label->SetColor(Engine::Color{color.r, color.g, color.b, 1.0f});
    }
}

void HealthChangeUI::KillTweens() {
    for (Engine::Tween* tween : {&_scaleTween, &_moveTween, &_fadeTween, &_returnTween}) {
        if (*tween) {
            tween->Kill();
        }
    }
}

void HealthChangeUI::StartAnim(glm::vec3 rootPos, glm::vec3 targetMovePos, float targetFadeValue) {
    KillTweens();
    Engine::Transform& transform = GetSceneObject().GetTransform();
    transform.SetPosition(rootPos + startPosition);
    transform.SetLocalScale(glm::vec3(originScale_));
    Engine::SceneObject* self = &GetSceneObject();
    _scaleTween = Engine::Tweens::Scale(transform, finalScale_, scaleTime_).SetTarget(self);
    Engine::RectTransform* rect =
        moveAnchored ? GetSceneObject().GetComponent<Engine::RectTransform>() : nullptr;
    if (rect != nullptr) {
        const glm::vec3 from = rootPos + startPosition;
        rect->SetAnchoredPosition({from.x, from.y});
        Engine::Ref<Engine::RectTransform> moved(rect);
        _moveTween =
            Engine::Tweens::To([moved] { return moved ? moved->AnchoredPosition() : glm::vec2{}; },
                               [moved](glm::vec2 at) {
                                   if (moved) {
                                       moved->SetAnchoredPosition(at);
                                   }
                               },
                               glm::vec2{targetMovePos.x, targetMovePos.y}, existTime_)
                .SetTarget(self);
    } else {
        _moveTween = Engine::Tweens::Move(transform, targetMovePos, existTime_).SetTarget(self);
    }
    if (Label) {
        Engine::Ref<Engine::Text> label = Label;
        _fadeTween = Engine::Tweens::Fade([label] { return label ? label->GetColor().a : 0.0f; },
                                          [label](float alpha) {
                                              if (label) {
                                                  Engine::Color c = label->GetColor();
                                                  c.a = alpha;
                                                  label->SetColor(c);
                                              }
                                          },
                                          targetFadeValue, fadeTime_)
                         .SetDelay(startFadeTime_)
                         .SetTarget(self);
    }
    // Back to the pool once it has faded: an inactive number is free to be taken again.
    Engine::Ref<Engine::SceneObject> object(self);
    _returnTween = Engine::Tweens::DelayedCall(startFadeTime_ + fadeTime_, [object] {
                       if (object) {
                           object->SetActive(false);
                       }
                   }).SetTarget(self);
}

}  // namespace Quarn::UI
