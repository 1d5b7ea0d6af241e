/*
 * Draws the warnings shown before an attack lands, mostly by setting a start state and leaving
 * tweens to carry it to the end state. A process calls StartShow on whichever hint component its
 * telegraph object has; each hint uses only the arguments it needs. SimpleDangerHint destroys its
 * own object when its time is up, while the line and range hints leave removal to others.
 * AutoRotateScale is separate and starts by itself on creation.
 */
#include "creatures/skills/DangerHint.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>

#include "engine/async/Awaitables.h"
#include "engine/async/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/fx/LineRenderer.h"

namespace Quarn::Skill {

namespace {

constexpr glm::vec3 kUp(0.0f, 1.0f, 0.0f);

glm::vec4 ToVec(const Engine::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// A colour tween of a renderer that may die before the tween ends.
Engine::Tween TweenColor(const Engine::Ref<Engine::ShapeRenderer>& renderer,
                         const Engine::Color& to, float duration) {
    // Both callbacks hold a Ref and test it on each use, so a renderer destroyed midway reads as
    // zero and is no longer written to.
    return Engine::Tweens::Color(
        [renderer] { return renderer ? ToVec(renderer->color) : glm::vec4(0.0f); },
        [renderer](glm::vec4 v) {
            if (renderer) {
                renderer->color = Engine::Color{v.r, v.g, v.b, v.a};
            }
        },
        ToVec(to), duration);
}

}  // namespace

void DangerHintLineRenderer::StartShow(const glm::vec3& startPos, const glm::vec3& endPos, float) {
    Engine::LineRenderer* line = lineRenderer.Get();
    if (line == nullptr) {
        line = GetSceneObject().GetComponent<Engine::LineRenderer>();
    }
    if (line == nullptr) {
        Engine::Log::Error("The line telegraph '{}' has no line renderer to draw",
                           GetSceneObject().Name());
        return;
    }
    const glm::vec3 lift(0.0f, 0.5f, 0.0f);
    // The points are world positions, so the object's own transform must not be applied to them.
    line->SetUseWorldSpace(true);
    line->SetPositions({startPos + lift, endPos + lift});
}

// Position and timing arguments are ignored: the marker stays where it was placed and fills over
// its own showTime.
void DangerHintRange::StartShow(const glm::vec3&, const glm::vec3&, float) {
    if (spriteRender) {
        spriteRender->color = originColor;
        TweenColor(spriteRender, targetColor, showTime)
            .SetEase(easeType)
            .SetTarget(&GetSceneObject());
    }
    if (Engine::SceneObject* bar = inner.Get()) {
        Engine::Transform& t = bar->GetTransform();
        // Scale and position share one ease and time, so a centred bar of unit height grows from a
        // fixed lower edge. With the defaults the edge is -0.6 - 0 / 2 = -0.6 at the start, -0.3 -
        // 0.6 / 2 = -0.6 halfway and 0 - 1.2 / 2 = -0.6 at the end.
        t.SetLocalScale(glm::vec3(2.0f, innerOriginScaleY, 1.0f));
        t.SetLocalPosition(glm::vec3(0.0f, innerOriginPosY, 0.0f));
        const glm::vec3 scale(2.0f, innerTargetScaleY, 1.0f);
        Engine::Tweens::Scale(t, scale, showTime).SetEase(easeType);
        Engine::Tweens::MoveLocal(t, glm::vec3(0.0f, innerTargetPosY, 0.0f), showTime)
            .SetEase(easeType);
    }
}

void SimpleDangerHint::StartShow(const glm::vec3& startPos, const glm::vec3& endPos,
                                 float duration) {
    const glm::vec3 d = endPos - startPos;
    const float length = glm::length(d);
    // Equal start and end points would divide by zero; the strip then gets zero length and stays
    // at the start.
    const glm::vec3 u = length > 0.00001f ? d / length : glm::vec3(0.0f);
    Engine::SceneObject& strip = hintSprite ? hintSprite->GetSceneObject() : GetSceneObject();
    Engine::Transform& t = strip.GetTransform();
    const glm::vec3 scale = t.LocalScale();
    // The length goes into the y scale and the centre to the midpoint: from z 0 to z 8 gives scale
    // 8 at z 4, raised by 0.1. The rotation is not touched, so whoever places the hint must set
    // its direction.
    t.SetLocalScale(glm::vec3(scale.x, length, scale.z));
    t.SetPosition(startPos + u * (length * 0.5f) + glm::vec3(0.0f, 0.1f, 0.0f));
    Engine::SceneObject* self = &GetSceneObject();
    const Engine::Ref<Engine::SceneObject> owner(self);
    // Destroys the hint's own object even when the strip is drawn by another one, and does nothing
    // if that object is already gone.
    auto removeSelf = [owner] {
        if (Engine::SceneObject* object = owner.Get()) {
            object->Destroy();
        }
    };
    // With no renderer there is no colour to fade, but the object must still go after the same
    // duration.
    if (!hintSprite) {
        Engine::Tweens::DelayedCall(duration, removeSelf).SetTarget(self);
        return;
    }
    hintSprite->color = startColor;
    TweenColor(hintSprite, endColor, duration)
        .SetEase(easeType)
        .SetTarget(self)
        .OnComplete(removeSelf);
}

// Picks the same strip as StartShow and changes only x, so it may be called before or after it.
void SimpleDangerHint::SetWidth(float x) {
    Engine::SceneObject& strip = hintSprite ? hintSprite->GetSceneObject() : GetSceneObject();
    const glm::vec3 scale = strip.GetTransform().LocalScale();
    strip.GetTransform().SetLocalScale(glm::vec3(x, scale.y, scale.z));
}

void AutoRotateScale::OnCreate() {
    GetTransform().SetLocalScale(glm::vec3(originScale));
    Animate().Detach();
}

Engine::Task<void> AutoRotateScale::Animate() {
    // The marker rests at originScale for waitTime before the shrink and spin start together.
    co_await Engine::Delay(waitTime);
    Engine::Transform& t = GetTransform();
    Engine::Tweens::Scale(t, finalScale, showTime).SetEase(easeType);
    // The target builds on the rotation read after the wait, so a direction given to the marker in
    // the meantime is kept as the starting point.
    const glm::quat turned = glm::angleAxis(glm::radians(rotateAngle), kUp) * t.Rotation();
    Engine::Tweens::Rotate(t, turned, showTime).SetEase(easeType);
}

}  // namespace Quarn::Skill
