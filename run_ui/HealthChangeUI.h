// HealthChangeUI: one floating number: it grows, drifts to its end point and fades out.
#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "engine/async/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"

namespace Engine {
class Text;
}

namespace Quarn::UI {

/// What a floating number's component offers its controller.
class IHealthChangeUI {
public:
    virtual ~IHealthChangeUI() = default;
    virtual void Init(float finalScale, float scaleTime, float existTime, float fadeValue,
                      float fadeTime, float originScale, float startFadeTime) = 0;
    virtual void SetText(const std::string& text, const Engine::Color& color) = 0;
    virtual void StartAnim(glm::vec3 rootPos, glm::vec3 targetMovePos, float targetFadeValue) = 0;
};

/// A number on a label. Init takes the timings once; every StartAnim replays the animation
/// from the new start, and the number deactivates itself when it has faded, so its object can
/// be taken again.
class HealthChangeUI : public Engine::Component, public IHealthChangeUI {
public:
    Engine::Ref<Engine::Text> Label;
    /// A number of the interface (the hero's): the move drives its rectangle's anchored
    /// position in x and y, since the layout places interface objects by their anchors.
    bool moveAnchored = false;

    void Init(float finalScale, float scaleTime, float existTime, float fadeValue, float fadeTime,
              float originScale, float startFadeTime) override;
    void SetText(const std::string& text, const Engine::Color& color) override;
    void StartAnim(glm::vec3 rootPos, glm::vec3 targetMovePos, float targetFadeValue) override;

    void OnCreate() override;

private:
    void KillTweens();

    bool inited = false;
    glm::vec3 startPosition{0.0f};
    float finalScale_ = 1.0f;
    float scaleTime_ = 0.4f;
    float existTime_ = 0.7f;
    float fadeTime_ = 0.25f;
    float originScale_ = 0.25f;
    float startFadeTime_ = 0.5f;
    Engine::Tween _scaleTween;
    Engine::Tween _moveTween;
    Engine::Tween _fadeTween;
    Engine::Tween _returnTween;
};

}  // namespace Quarn::UI
