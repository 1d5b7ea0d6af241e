/*
 * Builds the tweens that game code asks for and puts them on the TweenRunner of the right world.
 * The factories fill in a small core class whose Begin reads the start value from the live object
 * and whose Apply turns an eased progress into a write to it. They then go through Start, which
 * sets the duration, binds the target and adds the core to the runner. A core's fields are set
 * before Start, so they are in place when the runner first steps it. Later changes go through the
 * returned handle, which shares the core with the runner.
 */
#include "engine/async/Tweens.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <stdexcept>

#include "engine/async/SequenceCore.h"
#include "engine/async/TweenRunner.h"
#include "engine/core/BlockPool.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Engine::Tweens {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// Interpolates any type with +, - and scaling by a float. The start is read in Begin rather than
// at creation, so a delayed tween sets off from wherever the value is by then. With neither a
// getter nor a fixed start, it begins from V{}.
template <class V>
class ValueTween : public detail::TweenCore {
public:
    std::function<V()> getter;
    std::function<void(V)> setter;
    V from{};
    V to{};
    bool fixedFrom = false;

protected:
    void Begin() override {
        if (!fixedFrom && getter) {
            from = getter();
        }
    }
    void Apply(float eased, int loopIndex) override {
        const V delta = to - from;
        // Incremental loops shift the whole span by the loops already done: from 2 to 5, halfway
        // through the second loop (index 1), gives 2 + 3 * 1.5 = 6.5. The rotation, path, punch
        // and call tweens below ignore the loop index, so this loop type replays the same span
        // there.
        const float base = loopType == LoopType::Incremental ? static_cast<float>(loopIndex) : 0.0f;
        if (setter) {
            setter(from + delta * (base + eased));
        }
    }
};

// Turns between two rotations in the space chosen by local, which must be the same for the read in
// Begin and the write in Apply. slerp takes the shorter arc, so a turn of more than 180 degrees
// goes the other way round.
class RotationTween : public detail::TweenCore {
public:
    Transform* transform = nullptr;
    bool local = false;
    glm::quat from{1, 0, 0, 0};
    glm::quat to{1, 0, 0, 0};

protected:
    void Begin() override { from = local ? transform->LocalRotation() : transform->Rotation(); }
    void Apply(float eased, int) override {
        const glm::quat value = glm::slerp(from, to, eased);
        if (local) {
            transform->SetLocalRotation(value);
        } else {
            transform->SetRotation(value);
        }
    }
};

class PathTween : public detail::TweenCore {
public:
    Transform* transform = nullptr;
    std::vector<glm::vec3> waypoints;
    PathMode mode = PathMode::Linear;

protected:
    // Puts the current position in front of the waypoints and tabulates the running length up to
    // each point. The tables are reset first, so a second Begin measures the path afresh from the
    // new position.
    void Begin() override {
        points_.clear();
        points_.reserve(waypoints.size() + 1);
        points_.push_back(transform->Position());
        points_.insert(points_.end(), waypoints.begin(), waypoints.end());
        lengths_.reserve(points_.size());
        lengths_.assign(1, 0.0f);
        for (size_t i = 1; i < points_.size(); ++i) {
            lengths_.push_back(lengths_.back() + glm::distance(points_[i - 1], points_[i]));
        }
        // The curve's terms depend on the points alone: worked out once here, not per step.
        curve_.clear();
        curve_.reserve(points_.size());
        for (size_t i = 0; i + 1 < points_.size(); ++i) {
            // The curve needs a neighbour on either side of each segment; at the two ends the end
            // point stands in for the missing one. With three points, the last segment uses points
            // 0, 1, 2 and 2.
            const glm::vec3& p0 = points_[i == 0 ? 0 : i - 1];
            const glm::vec3& p1 = points_[i];
            const glm::vec3& p2 = points_[i + 1];
            const glm::vec3& p3 = points_[std::min(i + 2, points_.size() - 1)];
            curve_.push_back(Segment{2.0f * p1, -p0 + p2, 2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3,
                                     -p0 + 3.0f * p1 - 3.0f * p2 + p3});
        }
    }
    void Apply(float eased, int) override {
        // With no waypoints only the start point is there, so there is no segment to follow and
        // the object is left alone.
        if (points_.size() < 2) {
            return;
        }
        transform->SetPosition(mode == PathMode::Linear ? Linear(eased) : Smooth(eased));
    }

private:
    // Finds the point at a given share of the total length, which keeps the speed even across long
    // and short segments. With running lengths 0, 1 and 4, t = 0.5 is distance 2, a third of the
    // way along the second segment. Progress outside 0..1 is held at the ends, so an overshooting
    // ease does not leave the path.
    glm::vec3 Linear(float t) const {
        const float total = lengths_.back();
        if (total <= 0.0f) {
            return points_.back();
        }
        const float distance = std::clamp(t, 0.0f, 1.0f) * total;
        for (size_t i = 1; i < points_.size(); ++i) {
            // The last segment takes whatever is left, even if rounding puts the distance just
            // past its end.
            if (distance <= lengths_[i] || i + 1 == points_.size()) {
                const float segment = lengths_[i] - lengths_[i - 1];
                // Repeated points make a segment of length zero; going straight to its end avoids
                // dividing by zero.
                const float u = segment > 0.0f ? (distance - lengths_[i - 1]) / segment : 1.0f;
                return glm::mix(points_[i - 1], points_[i], u);
            }
        }
        return points_.back();
    }
    // Gives each segment an equal share of the progress whatever its length, so the speed varies
    // with the spacing of the points. With three segments, t = 0.5 gives u = 1.5: segment 1,
    // halfway.
    glm::vec3 Smooth(float t) const {
        const size_t segments = points_.size() - 1;
        const float u = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(segments);
        // At t = 1, u equals the segment count; the cap keeps the index on the last segment with s
        // = 1, which is exactly the final point.
        size_t i = std::min(static_cast<size_t>(u), segments - 1);
        const float s = u - static_cast<float>(i);
        const float s2 = s * s;
        const float s3 = s2 * s;
        const Segment& c = curve_[i];
        return 0.5f * (c.start + c.slope * s + c.bend * s2 + c.turn * s3);
    }

    // One Catmull-Rom segment as a cubic in its own 0..1: start + slope s + bend s^2 + turn s^3
    // (each term twice its size; the sum is halved).
    struct Segment {
        glm::vec3 start;
        glm::vec3 slope;
        glm::vec3 bend;
        glm::vec3 turn;
    };

    std::vector<glm::vec3, BlockAllocator<glm::vec3>> points_;
    std::vector<float, BlockAllocator<float>> lengths_;
    std::vector<Segment, BlockAllocator<Segment>> curve_;
};

// Swings the local scale around the value read at Begin. vibrato counts half waves, and the swing
// shrinks linearly to nothing, so progress 1 lands back on the base scale.
class PunchTween : public detail::TweenCore {
public:
    Transform* transform = nullptr;
    glm::vec3 punch{0.0f};
    int vibrato = 10;
    float elasticity = 1.0f;

protected:
    void Begin() override { base_ = transform->LocalScale(); }
    void Apply(float eased, int) override {
        const float decay = 1.0f - eased;
        // With vibrato 10, progress 0.05 is the first peak, 1 * 0.95 = 0.95 of the punch. At 0.15
        // the wave is at -1 * 0.85, and elasticity 0.5 halves that to -0.425. An elasticity of 0
        // leaves no swing after the first tenth.
        const float wave = std::sin(eased * static_cast<float>(std::max(1, vibrato)) * kPi) *
                           decay * (eased < 0.1f ? 1.0f : std::clamp(elasticity, 0.0f, 1.0f));
        transform->SetLocalScale(base_ + punch * wave);
    }

private:
    glm::vec3 base_{1.0f};
};

class CallTween : public detail::TweenCore {
public:
    std::function<void()> callback;

protected:
    void Apply(float eased, int) override {
        if (eased >= 1.0f && !fired_) {
            // Set before the call, so a callback that causes another Apply does not run itself
            // again. Rewind clears it, which lets a rewound tween call once more.
            fired_ = true;
            if (callback) {
                callback();
            }
        }
    }
    void Rewind() override { fired_ = false; }

private:
    bool fired_ = false;
};

// Tweens come and go by the dozen (item flights, hit punches): their cores reuse pooled blocks.
template <class Core>
std::shared_ptr<Core> Pooled() {
    // allocate_shared puts the core and its reference counts in a single block from the pool.
    return std::allocate_shared<Core>(BlockAllocator<Core>());
}

// A target's own world wins over the current one, so a tween for an object in another world is
// stepped with that object.
TweenRunner& RunnerFor(SceneObject* target) {
    if (target != nullptr) {
        return target->GetWorld().GetTweens();
    }
    World* world = World::Current();
    if (world == nullptr) {
        throw std::logic_error("a tween was made without a World");
    }
    return world->GetTweens();
}

// A negative or NaN duration fails the comparison and becomes 0. The handle takes its share of the
// core before the core is moved into the runner, and the target is bound before the runner can
// step it.
Tween Start(std::shared_ptr<detail::TweenCore> core, float duration, SceneObject* target) {
    core->duration = duration > 0.0f ? duration : 0.0f;
    Tween tween(core);
    tween.SetTarget(target);
    RunnerFor(target).Add(std::move(core));
    return tween;
}

template <class V>
Tween MakeValue(std::function<V()> getter, std::function<void(V)> setter, V to, float duration,
                SceneObject* target) {
    auto core = Pooled<ValueTween<V>>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->to = to;
    return Start(core, duration, target);
}

}  // namespace

Tween Move(Transform& transform, glm::vec3 to, float duration) {
    Transform* t = &transform;
    // The value type is spelled out because a lambda does not let the compiler deduce V from a
    // std::function parameter. The lambdas hold a bare Transform pointer, so the tween relies on
    // being bound to the transform's object.
    return MakeValue<glm::vec3>([t] { return t->Position(); },
                                [t](glm::vec3 v) { t->SetPosition(v); }, to, duration,
                                &transform.GetSceneObject());
}

Tween MoveLocal(Transform& transform, glm::vec3 to, float duration) {
    Transform* t = &transform;
    return MakeValue<glm::vec3>([t] { return t->LocalPosition(); },
                                [t](glm::vec3 v) { t->SetLocalPosition(v); }, to, duration,
                                &transform.GetSceneObject());
}

Tween Rotate(Transform& transform, glm::quat to, float duration) {
    auto core = Pooled<RotationTween>();
    core->transform = &transform;
    // slerp expects unit quaternions, so a caller's unnormalized one is scaled here.
    core->to = glm::normalize(to);
    return Start(core, duration, &transform.GetSceneObject());
}

Tween RotateLocalEuler(Transform& transform, glm::vec3 eulerDegrees, float duration) {
    auto core = Pooled<RotationTween>();
    core->transform = &transform;
    core->local = true;
    core->to = glm::quat(glm::radians(eulerDegrees));
    return Start(core, duration, &transform.GetSceneObject());
}

Tween Scale(Transform& transform, glm::vec3 to, float duration) {
    Transform* t = &transform;
    return MakeValue<glm::vec3>([t] { return t->LocalScale(); },
                                [t](glm::vec3 v) { t->SetLocalScale(v); }, to, duration,
                                &transform.GetSceneObject());
}

Tween Scale(Transform& transform, float to, float duration) {
    return Scale(transform, glm::vec3(to), duration);
}

Tween Path(Transform& transform, std::vector<glm::vec3> points, float duration, PathMode mode) {
    auto core = Pooled<PathTween>();
    core->transform = &transform;
    core->waypoints = std::move(points);
    core->mode = mode;
    // Replaces the default OutQuad, which would slow the object down towards the end of the path.
    core->ease = Ease::Linear;
    return Start(core, duration, &transform.GetSceneObject());
}

Tween PunchScale(Transform& transform, glm::vec3 punch, float duration, int vibrato,
                 float elasticity) {
    auto core = Pooled<PunchTween>();
    core->transform = &transform;
    core->punch = punch;
    core->vibrato = vibrato;
    core->elasticity = elasticity;
    // Apply fades the swing itself; the default OutQuad would also crowd the swings into the early
    // part.
    core->ease = Ease::Linear;
    return Start(core, duration, &transform.GetSceneObject());
}

Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
         SceneObject* target) {
    return MakeValue<float>(std::move(getter), std::move(setter), to, duration, target);
}

Tween To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 to,
         float duration, SceneObject* target) {
    return MakeValue<glm::vec2>(std::move(getter), std::move(setter), to, duration, target);
}

Tween To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 to,
         float duration, SceneObject* target) {
    return MakeValue<glm::vec3>(std::move(getter), std::move(setter), to, duration, target);
}

Tween To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 to,
         float duration, SceneObject* target) {
    return MakeValue<glm::vec4>(std::move(getter), std::move(setter), to, duration, target);
}

Tween Fade(std::function<float()> getter, std::function<void(float)> setter, float to,
           float duration, SceneObject* target) {
    return To(std::move(getter), std::move(setter), to, duration, target);
}

Tween Color(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 to,
            float duration, SceneObject* target) {
    return To(std::move(getter), std::move(setter), to, duration, target);
}

Tween Value(float from, float to, float duration, std::function<void(float)> setter,
            SceneObject* target) {
    auto core = Pooled<ValueTween<float>>();
    core->setter = std::move(setter);
    core->from = from;
    core->to = to;
    // Makes Begin keep the given start; there is no getter to read one from.
    core->fixedFrom = true;
    return Start(core, duration, target);
}

Tween DelayedCall(float delay, std::function<void()> callback, TimeMode mode, SceneObject* target) {
    auto core = Pooled<CallTween>();
    core->callback = std::move(callback);
    // The callback fires once eased progress reaches 1, which a curve that overshoots could do
    // before the time is up.
    core->ease = Ease::Linear;
    core->timeMode = mode;
    // The wait is the tween's duration, not its delay setting, so the callback comes at the end of
    // the run and a delay set on the handle adds to it.
    return Start(core, delay, target);
}

Sequence NewSequence(SceneObject* target) {
    auto core = Pooled<detail::SequenceCore>();
    // Started like any other tween, with no length of its own yet; the Sequence returned is a
    // second handle on the same core.
    Tween started = Start(core, 0.0f, target);
    return Sequence(started.Core());
}

// Searches only the runner of the target's world, matching on the object's address, so value
// tweens bound to the object are killed along with transform ones.
int Kill(SceneObject& target, bool complete) {
    return target.GetWorld().GetTweens().KillTarget(&target, complete);
}

}  // namespace Engine::Tweens
