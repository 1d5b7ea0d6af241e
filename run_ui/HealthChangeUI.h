// HealthChangeUI: one floating number: it grows, drifts to its end point and fades out.
#pragma once

#include <glm/vec2.hpp>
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

/// A number on a label. The first Init makes its three tweens (scale, move, fade), paused and
/// kept for reuse, so a pooled number shown again allocates nothing but its text; every
/// StartAnim replays them from the new start. The number's pool takes it back through its
/// template's self-return timer.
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

    /// Whether the tweens were made (by the first Init).
    bool IsInited() const { return inited; }

    void OnCreate() override;

private:
    void ApplyMove(float progress);

    bool inited = false;
    glm::vec3 startPosition{0.0f};
    float originScale_ = 0.25f;
    float finalScale_ = 1.0f;
    // The ends of the running move and fade, set by each StartAnim.
    glm::vec3 moveFrom_{0.0f};
    glm::vec3 moveTo_{0.0f};
    float fadeFrom_ = 1.0f;
    float fadeTo_ = 0.0f;
    Engine::Tween _scaleTween;
    Engine::Tween _moveTween;
    Engine::Tween _fadeTween;
};

}  // namespace Quarn::UI
