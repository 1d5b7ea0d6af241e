// Danger telegraphs: where an enemy attack will land, shown before it does.
#pragma once

#include <glm/vec3.hpp>

#include "engine/async/Ease.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"

namespace Engine {
class LineRenderer;
class ShapeRenderer;
}  // namespace Engine

namespace Quarn::Skill {

/// A telegraph shown by a skill process with the attack's start, end and time to impact.
class DangerHintBase : public Engine::Component {
public:
    virtual void StartShow(const glm::vec3& /*startPos*/, const glm::vec3& /*endPos*/,
                           float /*duration*/) {}
};

/// A line from the attacker to the target, lifted half a unit; it stays until removed.
class DangerHintLineRenderer : public DangerHintBase {
public:
    /// The drawn line (world points); without one, the object's own line renderer.
    Engine::Ref<Engine::LineRenderer> lineRenderer;
    void StartShow(const glm::vec3& startPos, const glm::vec3& endPos, float duration) override;
};

/// A range marker whose inner bar fills while its colour turns; it stays until removed.
class DangerHintRange : public DangerHintBase {
public:
    Engine::Ref<Engine::ShapeRenderer> spriteRender;
    Engine::Color originColor{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Color targetColor{1.0f, 0.0f, 0.0f, 1.0f};
    Engine::Ref<Engine::SceneObject> inner;
    float innerOriginPosY = -0.6f;
    float innerOriginScaleY = 0.0f;
    float innerTargetPosY = 0.0f;
    float innerTargetScaleY = 1.2f;
    Engine::Ease easeType = Engine::Ease::Linear;
    float showTime = 1.0f;
    void StartShow(const glm::vec3& startPos, const glm::vec3& endPos, float duration) override;
};

/// A strip on the ground from start to end that fades to its end colour over the time to
/// impact, then removes its object.
class SimpleDangerHint : public DangerHintBase {
public:
    Engine::Color startColor{0.0f, 0.0f, 0.0f, 0.0f};
    Engine::Color endColor{0.0f, 0.0f, 0.0f, 0.0f};
    Engine::Ref<Engine::ShapeRenderer> hintSprite;
    Engine::Ease easeType = Engine::Ease::InQuad;
    void StartShow(const glm::vec3& startPos, const glm::vec3& endPos, float duration) override;
    /// The strip's width (x scale), kept by StartShow.
    void SetWidth(float x);
};

/// A short spin-and-shrink of a marker, once when its object is created.
class AutoRotateScale : public Engine::Component {
public:
    float originScale = 1.0f;
    float finalScale = 0.5f;
    float rotateAngle = 180.0f;
    float showTime = 1.0f;
    Engine::Ease easeType = Engine::Ease::Linear;
    float waitTime = 0.5f;
    void OnCreate() override;

private:
    Engine::Task<void> Animate();
};

}  // namespace Quarn::Skill
