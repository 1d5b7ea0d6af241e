// Engine::Transform: position, rotation and scale of a scene object, local and in the world.
#pragma once

#include <atomic>
#include <bit>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Engine {

class SceneObject;

/// Which frame a rotation or translation is expressed in.
enum class Space { Self, World };

/// The placement of one SceneObject. It stores the local position, rotation (a unit
/// quaternion) and scale relative to the parent; world values are computed through the parent
/// chain and remembered until the chain's placement changes (an enemy reads the hero's every
/// frame, most objects move far less often than they are read). A change marks the remembered
/// values of the transform and its subtree stale, walking down only into parts not already
/// marked, so that repeated moves cost O(1) and a read of a value still good is O(1) however
/// deep the chain. Main thread only.
/// Axes: +X right, +Y up, +Z forward. Every scene object owns exactly one Transform,
/// reached with GetTransform(); it is not a component and cannot be removed.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner), stamp_(NextStamp()) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    /// The scene object this transform places.
    SceneObject& GetSceneObject() const { return *owner_; }
    /// The parent's transform, or nullptr at the root.
    Transform* Parent() const { return parent_; }

    /// Position relative to the parent.
    const glm::vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& position) {
        localPosition_ = position;
        Touch();
    }
    /// Rotation relative to the parent.
    const glm::quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& rotation);
    /// Scale relative to the parent.
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& scale) {
        localScale_ = scale;
        form_ = 0;
        Touch();
    }
    /// Local rotation as Euler angles in degrees (pitch X, yaw Y, roll Z).
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    /// Position in the world.
    glm::vec3 Position() const {
        if (parent_ == nullptr) {
            return localPosition_;
        }
        return (stale_ & kPositionStale) != 0 ? ComputePosition() : worldPosition_;
    }
    void SetPosition(const glm::vec3& position);
    /// Rotation in the world.
    glm::quat Rotation() const {
        if (parent_ == nullptr) {
            return localRotation_;
        }
        return (stale_ & kRotationStale) != 0 ? ComputeRotation() : worldRotation_;
    }
    void SetRotation(const glm::quat& rotation);
    /// World rotation as Euler angles in degrees.
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    /// Approximate world scale (product of the local scales; exact without skew).
    glm::vec3 LossyScale() const {
        if (parent_ == nullptr) {
            return localScale_;
        }
        return (stale_ & kScaleStale) != 0 ? ComputeScale() : lossyScale_;
    }

    /// Unit vectors of the object's axes in the world.
    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    /// Turns the object so that Forward() points along direction (ignored when zero).
    void SetForward(const glm::vec3& direction, const glm::vec3& up = glm::vec3(0, 1, 0));

    /// Moves by offset, in the world or along the object's own axes.
    void Translate(const glm::vec3& offset, Space space = Space::Self);
    /// Rotates by degrees about axis, in the object's own frame or the world's.
    void Rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    /// Rotates by Euler angles in degrees.
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    /// Turns the object so that Forward() points at the world point (up as the up hint).
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& up = glm::vec3(0, 1, 0));
    /// Turns the object to face another transform.
    void LookAt(const Transform& target, const glm::vec3& up = glm::vec3(0, 1, 0));
    /// Sets world position and rotation together.
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    /// A local point to the world.
    glm::vec3 TransformPoint(const glm::vec3& localPoint) const {
        // A collider's centre is most often the origin, which the walk up would take to the
        // world position as it was remembered.
        if (IsOrigin(localPoint) && KeepsOriginAtPosition()) {
            return Position();
        }
        return WalkPointUp(localPoint);
    }
    /// A world point to local space.
    glm::vec3 InverseTransformPoint(const glm::vec3& worldPoint) const;
    /// A local direction to the world (rotation only).
    glm::vec3 TransformDirection(const glm::vec3& localDirection) const;
    /// A world direction to local space (rotation only).
    glm::vec3 InverseTransformDirection(const glm::vec3& worldDirection) const;
    /// A local vector to the world (rotation and scale).
    glm::vec3 TransformVector(const glm::vec3& localVector) const;

    /// Matrix from local space to the world.
    glm::mat4 LocalToWorldMatrix() const;
    /// Matrix from the world to local space.
    glm::mat4 WorldToLocalMatrix() const;
    /// Matrix from local space to the parent's space.
    glm::mat4 LocalMatrix() const;

    /// The rotation whose forward is direction and whose up is as close to up as possible.
    static glm::quat LookRotation(const glm::vec3& direction,
                                  const glm::vec3& up = glm::vec3(0, 1, 0));

    /// A stamp of the placement's last change, here or in any parent: it grows whenever the
    /// world placement may have changed (a local value set, a parent changed), so a cache of a
    /// world value stays good while it has not grown.
    std::uint64_t ChainStamp() const {
        if (parent_ == nullptr) {
            return stamp_;
        }
        return (stale_ & kStampStale) != 0 ? ComputeChainStamp() : chainStamp_;
    }
    /// Marks the placement as changed (the owner calls it when its parent changes).
    void Touch() {
        stamp_ = NextStamp();
        if (!subtreeStale_) {
            MarkSubtreeStale();
        }
    }
    /// A stamp above every one given out so far (for other caches of world placements).
    static std::uint64_t NextStamp() {
        return stampCounter_.fetch_add(1, std::memory_order_relaxed) + 1;
    }

private:
    friend class Scene;
    friend class SceneObject;

    // Which remembered world values need computing again.
    enum : std::uint8_t {
        kPositionStale = 1,
        kRotationStale = 2,
        kScaleStale = 4,
        kMatrixStale = 8,
        kStampStale = 16,
        kAllStale = 31,
    };

    // What the local rotation and scale let a mapping of points skip, worked out on first use
    // after either was set (0 until then). Each shortcut gives exactly the bits of the general
    // arithmetic for the inputs it takes (Transform.cpp says why).
    enum : std::uint8_t {
        kFormKnown = 1,
        kFormOnlyOffsets = 2,  // exactly unturned and unscaled
        kFormFinite = 4,       // no infinity or NaN in the rotation or the scale
    };
    std::uint8_t Form() const { return form_ != 0 ? form_ : ComputeForm(); }
    std::uint8_t ComputeForm() const;
    static bool IsOrigin(const glm::vec3& v) {
        return (std::bit_cast<std::uint32_t>(v.x) | std::bit_cast<std::uint32_t>(v.y) |
                std::bit_cast<std::uint32_t>(v.z)) == 0;
    }
    static bool HoldsNegativeZero(const glm::vec3& v) {
        constexpr std::uint32_t kNegativeZero = 0x80000000u;
        return std::bit_cast<std::uint32_t>(v.x) == kNegativeZero ||
               std::bit_cast<std::uint32_t>(v.y) == kNegativeZero ||
               std::bit_cast<std::uint32_t>(v.z) == kNegativeZero;
    }
    // A finite rotation and scale take the origin to zeros, which added to a finite position
    // leave it as it is unless it holds a negative zero.
    bool KeepsOriginAtPosition() const {
        const float sum = localPosition_.x + localPosition_.y + localPosition_.z;
        return (Form() & kFormFinite) != 0 && sum - sum == 0.0f &&
               !HoldsNegativeZero(localPosition_);
    }
    // The walk of TransformPoint, and one level of it: a point in this space to the parent's.
    glm::vec3 WalkPointUp(const glm::vec3& localPoint) const;
    glm::vec3 IntoParent(const glm::vec3& point) const;

    // Follows the owner's parent; the owner calls it whenever its parent is set.
    void FollowParent(Transform* parent) { parent_ = parent; }
    // Each computes its value from scratch through the chain with the same arithmetic as an
    // uncached read, so a remembered value has the same bits as a fresh one.
    glm::vec3 ComputePosition() const;
    glm::quat ComputeRotation() const;
    glm::vec3 ComputeScale() const;
    const glm::mat4& ComputeMatrix() const;
    std::uint64_t ComputeChainStamp() const;
    // Marks this transform and every descendant not yet marked as wholly stale.
    void MarkSubtreeStale();
    // A value here was just computed: this transform and its ancestors no longer count as
    // wholly stale, so the next change above walks down to it again.
    void NoteComputed(std::uint8_t done) const;

    static inline std::atomic<std::uint64_t> stampCounter_{0};

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::uint64_t stamp_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    // The world values as last computed (used only under a parent; a root reads its locals),
    // good while their stale bit is clear. subtreeStale_ set means every value here and in the
    // whole subtree is stale, so a change need not walk below; it is cleared up the chain as
    // soon as anything below is computed.
    mutable std::uint8_t stale_ = kAllStale;
    mutable bool subtreeStale_ = true;
    mutable std::uint8_t form_ = 0;
    mutable glm::vec3 worldPosition_{0.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 lossyScale_{1.0f};
    mutable std::uint64_t chainStamp_ = 0;
    mutable glm::mat4 localToWorld_{1.0f};
};

}  // namespace Engine
