#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/CollisionShape.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

class PhysicsBody;
class PhysicsWorld;

/// The base of the volumes that the physics layer knows: a sphere, a box or a capsule on a
/// scene object, placed by the object's transform (its world position, rotation and lossy
/// scale) with a local centre offset. A collider takes part while it is enabled and its
/// object active. A trigger reports contacts (enter, stay, exit) to the components of both
/// objects; a solid collider is only met by queries and by triggers. Shape settings can be
/// changed at any time and count from the next physics step or query.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    /// Whether contacts are reported rather than being solid.
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    /// Continuous detection, for fast movers such as arrows and shots, which would otherwise
    /// jump over a thin target between two steps. Each step the volume is swept along the
    /// straight line from where it stood to where the step leaves it: a sphere sweeps a
    /// capsule, a capsule a slab with round rims, a box exactly as a moving box. Anything the
    /// sweep touched counts as a contact of that step (its enter comes even when the sweep
    /// went right through it; the exit follows on the next step that no longer touches), and
    /// the step's enters come in the order of first touch along the sweeps. Off by default.
    ///
    /// What sweeps: the motion a physics step gives the collider's body (its velocity) and a
    /// move by PhysicsBody::MovePosition since the last step, which sweeps from where that
    /// step left the collider. Everything else that places the object between steps (the
    /// Transform's setters, a new parent, a parent moved by hand) is a teleport: the next
    /// sweep starts from the new place. A collider that has just started taking part or
    /// switched this on sweeps from where it is. Another collider's motion counts only when it
    /// is continuous too; others are met where the step leaves them.
    bool IsContinuous() const { return continuous_; }
    void SetContinuous(bool continuous);
    /// Centre of the volume in the object's local space.
    const glm::vec3& Center() const { return center_; }
    void SetCenter(const glm::vec3& center);

    /// The volume placed in the world now.
    CollisionShape WorldShape() const;
    /// World-aligned box around the volume now (empty at the object's position when
    /// the collider does not take part).
    Bounds GetBounds() const;
    /// The point of the volume nearest to `point` (the point itself when inside).
    glm::vec3 ClosestPoint(const glm::vec3& point) const;
    /// The point of the bounds box nearest to `point`.
    glm::vec3 ClosestPointOnBounds(const glm::vec3& point) const;
    /// Casts a ray against this collider only.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;
    /// The body that moves this collider: on its object or the nearest ancestor. Kept from
    /// one call to the next and looked up again only after the hierarchy above changed (a new
    /// parent, a body made or destroyed there), since physics asks it every step.
    PhysicsBody* AttachedBody() const {
        if (bodyKnown_ && (!body_.WasSet() || body_)) {
            return body_.Get();
        }
        return FindBody();
    }
    /// Whether it takes part now (enabled on an active object).
    bool TakesPart() const { return IsActiveAndEnabled(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;

protected:
    /// Places the volume for the object's placement now into `shape` (each shape reads only
    /// what it needs of it: a ball does not turn). In place, as the physics world places every
    /// moved collider's volume into the one it keeps.
    virtual void PlaceShape(const Transform& placement, CollisionShape& shape) const = 0;
    /// Tells the physics world that the shape settings changed.
    void MarkChanged();

private:
    friend class PhysicsWorld;
    friend class PhysicsBody;

    PhysicsBody* FindBody() const;

    PhysicsWorld* physics_ = nullptr;
    // The body found last time; it reads null once that body is destroyed, which calls for a
    // new look (an ancestor further up may carry one too).
    mutable Ref<PhysicsBody> body_;
    mutable bool bodyKnown_ = false;
    int slot_ = -1;
    uint64_t id_ = 0;
    bool isTrigger_ = false;
    bool continuous_ = false;
    glm::vec3 center_{0.0f};
    // When the shape settings last changed, on the transforms' stamp scale: the physics world
    // places the volume again only when this or the transform chain's stamp has grown.
    uint64_t settingsStamp_ = Transform::NextStamp();
};

/// A ball of `radius` (scaled by the largest axis of the object's lossy scale).
class SphereCollider : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    void PlaceShape(const Transform& placement, CollisionShape& shape) const override;

private:
    float radius_ = 0.5f;
};

/// A box of full `size`, turned with its object.
class BoxCollider : public Collider {
public:
    const glm::vec3& Size() const { return size_; }
    void SetSize(const glm::vec3& size);

protected:
    void PlaceShape(const Transform& placement, CollisionShape& shape) const override;

private:
    glm::vec3 size_{1.0f};
};

/// A capsule along one local axis (0 x, 1 y, 2 z): total `height` including the round
/// ends, which are half spheres of `radius`.
class CapsuleCollider : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    int Direction() const { return direction_; }
    void SetDirection(int axis);

protected:
    void PlaceShape(const Transform& placement, CollisionShape& shape) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace Engine
