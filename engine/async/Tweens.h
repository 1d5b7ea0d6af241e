// Engine::Tweens: the functions that make tweens (move, rotate, scale, values, paths, calls).
#pragma once

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/async/Sequence.h"
#include "engine/async/Tween.h"

namespace Engine {

class SceneObject;
class Transform;
class World;

/// How a path tween goes through its points.
enum class PathMode {
    Linear,      ///< straight segments, constant speed
    CatmullRom,  ///< a smooth curve through every point
};

/// Factories of tweens. Each returns a playing Tween (configure it with the fluent setters
/// right away). Transform tweens are bound to the transform's object and die with it; value
/// tweens can be bound with `target`. Tweens run in the target's world, else in
/// World::Current().
namespace Tweens {

/// Moves the world position to `to`.
Tween Move(Transform& transform, glm::vec3 to, float duration);
/// Moves the local position to `to`.
Tween MoveLocal(Transform& transform, glm::vec3 to, float duration);
/// Turns the world rotation to `to` (shortest way).
Tween Rotate(Transform& transform, glm::quat to, float duration);
/// Turns the local rotation to Euler angles in degrees.
Tween RotateLocalEuler(Transform& transform, glm::vec3 eulerDegrees, float duration);
/// Scales the local scale to `to`.
Tween Scale(Transform& transform, glm::vec3 to, float duration);
/// Scales the local scale to `to` on all axes.
Tween Scale(Transform& transform, float to, float duration);
/// Moves the world position through the points (starting from where it is).
Tween Path(Transform& transform, std::vector<glm::vec3> points, float duration,
           PathMode mode = PathMode::Linear);
/// Punches the local scale by `punch` and springs back to where it was.
Tween PunchScale(Transform& transform, glm::vec3 punch, float duration, int vibrato = 10,
                 float elasticity = 1.0f);

/// Tweens a float read by getter (once, at start) to `to`, writing through setter.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
         SceneObject* target = nullptr);
/// Same for a 2D vector.
Tween To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 to,
         float duration, SceneObject* target = nullptr);
/// Same for a 3D vector.
Tween To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 to,
         float duration, SceneObject* target = nullptr);
/// Same for a 4D vector (a colour: r, g, b, a).
Tween To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 to,
         float duration, SceneObject* target = nullptr);
/// Tweens an alpha (a float) to `to`; the same as To for floats, named for fades.
Tween Fade(std::function<float()> getter, std::function<void(float)> setter, float to,
           float duration, SceneObject* target = nullptr);
/// Tweens a colour (r, g, b, a) to `to`.
Tween Color(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 to,
            float duration, SceneObject* target = nullptr);
/// Tweens a float from `from` to `to`, calling setter with each value.
Tween Value(float from, float to, float duration, std::function<void(float)> setter,
            SceneObject* target = nullptr);

/// Calls callback once after delay seconds (Scaled or Unscaled).
Tween DelayedCall(float delay, std::function<void()> callback, TimeMode mode = TimeMode::Scaled,
                  SceneObject* target = nullptr);
/// A new, empty sequence.
Sequence NewSequence(SceneObject* target = nullptr);

/// Kills every tween bound to the object; returns how many.
int Kill(SceneObject& target, bool complete = false);

}  // namespace Tweens
}  // namespace Engine
