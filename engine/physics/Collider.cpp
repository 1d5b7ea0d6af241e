/*
 * Turns collider settings and the object's transform into a world-space volume and answers
 * geometric queries on it. Setters store a value and go through MarkChanged, while queries build a
 * fresh shape through the subclass's PlaceShape. Enabling registers with the world's PhysicsWorld;
 * disabling and destruction unregister while physics_ is set.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

Collider::Collider() = default;

Collider::~Collider() {
    if (physics_ != nullptr) {
        physics_->Unregister(*this, false);
    }
}

void Collider::SetTrigger(bool trigger) {
    isTrigger_ = trigger;
    MarkChanged();
}

void Collider::SetContinuous(bool continuous) {
    continuous_ = continuous;
    MarkChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
    center_ = center;
    MarkChanged();
}

void Collider::MarkChanged() {
    // Stamped even with no physics world attached, so a change made meanwhile still counts as
    // newer than an earlier placement.
    settingsStamp_ = Transform::NextStamp();
    if (physics_ != nullptr) {
        physics_->MarkChanged(*this);
    }
}

CollisionShape Collider::WorldShape() const {
    CollisionShape shape;
    PlaceShape(GetTransform(), shape);
    return shape;
}

Bounds Collider::GetBounds() const {
    if (!TakesPart()) {
        // A zero-size box at the object's position, without the centre offset;
        // ClosestPointOnBounds then gives that position for every point.
        return Bounds(GetTransform().Position(), glm::vec3(0.0f));
    }
    return WorldShape().GetBounds();
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& point) const {
    // Unlike GetBounds and Raycast, this also measures against the volume of a collider that takes
    // no part.
    return WorldShape().ClosestPoint(point);
}

glm::vec3 Collider::ClosestPointOnBounds(const glm::vec3& point) const {
    return GetBounds().ClosestPoint(point);
}

bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    float distance = 0.0f;
    glm::vec3 normal(0.0f);
    // On a miss, hit is left untouched.
    if (!TakesPart() || !WorldShape().Raycast(ray, maxDistance, distance, normal)) {
        return false;
    }
    hit.point = ray.GetPoint(distance);
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = const_cast<Collider*>(this);
    return true;
}

PhysicsBody* Collider::FindBody() const {
    body_ = GetSceneObject().GetComponentInParent<PhysicsBody>();
    // Set even when the search finds nothing, so AttachedBody need not climb the ancestors again
    // until OnParentChanged clears it.
    bodyKnown_ = true;
    return body_.Get();
}

void Collider::OnParentChanged() {
    bodyKnown_ = false;
    if (physics_ != nullptr) {
        physics_->MarkRelinked(*this);
    }
}

void Collider::OnEnable() {
    PhysicsWorld::Of(GetWorld()).Register(*this);
}

void Collider::OnDisable() {
    if (physics_ != nullptr) {
        physics_->Unregister(*this, true);
    }
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    MarkChanged();
}

void SphereCollider::PlaceShape(const Transform& placement, CollisionShape& shape) const {
    const glm::vec3 s = glm::abs(placement.LossyScale());
    // The largest axis keeps it a ball under uneven scale: radius 0.5 at scale (1, -3, 2) gives
    // 1.5.
    shape.SetSphere(placement.TransformPoint(Center()), radius_ * std::max({s.x, s.y, s.z}));
}

void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = size;
    MarkChanged();
}

void BoxCollider::PlaceShape(const Transform& placement, CollisionShape& shape) const {
    shape.SetBox(placement.TransformPoint(Center()),
                 glm::abs(size_ * placement.LossyScale()) * 0.5f,
                 glm::mat3_cast(placement.Rotation()));
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    MarkChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    MarkChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // Keeps the value a valid index for PlaceShape; 5 becomes 2.
    direction_ = std::clamp(axis, 0, 2);
    MarkChanged();
}

void CapsuleCollider::PlaceShape(const Transform& placement, CollisionShape& shape) const {
    const glm::vec3 centre = placement.TransformPoint(Center());
    const glm::quat rotation = placement.Rotation();
    const glm::vec3 s = glm::abs(placement.LossyScale());
    glm::vec3 axis(0.0f);
    axis[direction_] = 1.0f;
    const float along = s[direction_];
    const float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
    const float radius = std::fabs(radius_) * across;
    // Distance from the centre to each cap's centre. Unscaled, height 2 and radius 0.5 give 0.5;
    // height 0.5 would give -0.25, so it stops at 0 and both ends coincide as a ball.
    const float half = std::max(std::fabs(height_) * along * 0.5f - radius, 0.0f);
    const glm::vec3 dir = rotation * axis;
    shape.SetCapsule(centre - dir * half, centre + dir * half, radius);
}

}  // namespace Engine
