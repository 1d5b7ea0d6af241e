/*
 * Derives a scene node's world position, rotation, scale and matrix from its local values through
 * the parent chain, and converts world values back. The Compute methods fill one cache each on
 * demand and report to NoteComputed, which clears that value's stale bit; MarkSubtreeStale sets
 * the bits again for a node and its descendants. World setters convert their argument into the
 * parent's space, store it as a local value and call Touch. SetForward and LookAt go through
 * SetRotation, so that conversion is written once.
 */
#include "engine/core/Transform.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/SceneObject.h"

namespace Engine {

namespace {

// The shortcuts below give exactly the bits of the general arithmetic, for the inputs they
// accept; their tests hold each against it over zeros of either sign, tiny, huge, infinite and
// NaN values.

template <class T>
bool HasBits(const T& value, const T& expected) {
    // Compares bits because == takes -0.0f for 0.0f, and a shortcut chosen on that basis could
    // return a zero of the wrong sign.
    return std::memcmp(&value, &expected, sizeof(T)) == 0;
}

constexpr glm::vec3 kUnitScale{1.0f};
// The constructor takes w first, so this is the identity rotation.
constexpr glm::quat kNoTurn{1.0f, 0.0f, 0.0f, 0.0f};

// False when any term is infinite or NaN (and, harmlessly, when finite terms overflow).
bool FiniteSum(float sum) {
    // Infinity minus infinity is NaN, as is NaN minus anything, and NaN compares unequal to zero.
    return sum - sum == 0.0f;
}

bool Finite(const glm::vec3& v) {
    return FiniteSum(v.x + v.y + v.z);
}

}  // namespace

std::uint8_t Transform::ComputeForm() const {
    // Only offsetting, as the containers the game keeps its objects under are: turning a
    // finite vector by the unturned quaternion or by its inverse adds only zeros to it, which
    // leaves every component but a negative zero as it was and makes that a positive one; a
    // scale of one changes nothing.
    std::uint8_t form = kFormKnown;
    if (HasBits(localRotation_, kNoTurn) && HasBits(localScale_, kUnitScale)) {
        form |= kFormOnlyOffsets;
    }
    const glm::vec3& s = localScale_;
    const glm::quat& r = localRotation_;
    // Position is not part of the form, which is why SetPosition can leave form_ alone while the
    // rotation setters reset it to 0.
    if (FiniteSum(s.x + s.y + s.z + r.x + r.y + r.z + r.w)) {
        form |= kFormFinite;
    }
    form_ = form;
    return form;
}

glm::vec3 Transform::IntoParent(const glm::vec3& point) const {
    if ((Form() & kFormOnlyOffsets) != 0 && Finite(point)) {
        return localPosition_ + (point + glm::vec3(0.0f));
    }
    // Scale, then turn, then offset, the same order LocalMatrix encodes. With position (1,0,0),
    // scale 2 and no turn, (3,0,0) becomes (7,0,0).
    return localPosition_ + localRotation_ * (localScale_ * point);
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    localRotation_ = glm::normalize(rotation);
    form_ = 0;
    Touch();
}

// subtreeStale_ promises that this node and everything below it are wholly stale, so a child that
// already has it set can be skipped. Repeated moves with no reads between them therefore stop at
// the first level.
void Transform::MarkSubtreeStale() {
    stale_ = kAllStale;
    subtreeStale_ = true;
    if (owner_->children_.empty()) {
        return;  // most objects: no walk to begin
    }
    for (SceneObject* child : owner_->children_) {
        if (!child->transform_.subtreeStale_) {
            child->transform_.MarkSubtreeStale();
        }
    }
}

// Computing one value breaks the wholly-stale promise for this node and its ancestors. If an
// ancestor kept its flag, a later MarkSubtreeStale could skip it and leave the fresh cache below
// it out of date.
void Transform::NoteComputed(std::uint8_t done) const {
    stale_ = static_cast<std::uint8_t>(stale_ & ~done);
    // Below a transform that is not wholly stale nothing above is either: stop at the first.
    for (const Transform* t = this; t != nullptr && t->subtreeStale_; t = t->parent_) {
        t->subtreeStale_ = false;
    }
}

// The largest stamp on the path from the root wins: 7 above and 5 here give 7. Needs a parent, as
// the other Compute methods do.
std::uint64_t Transform::ComputeChainStamp() const {
    const std::uint64_t above = parent_->ChainStamp();
    chainStamp_ = above > stamp_ ? above : stamp_;
    NoteComputed(kStampStale);
    return chainStamp_;
}

glm::vec3 Transform::LocalEulerAngles() const {
    return glm::degrees(glm::eulerAngles(localRotation_));
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = glm::quat(glm::radians(degrees));
    form_ = 0;
    Touch();
}

glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    // A root's world matrix is its local one, built anew on each call without consulting the
    // cache.
    if (parent_ == nullptr) {
        return LocalMatrix();
    }
    return (stale_ & kMatrixStale) != 0 ? ComputeMatrix() : localToWorld_;
}

const glm::mat4& Transform::ComputeMatrix() const {
    localToWorld_ = parent_->LocalToWorldMatrix() * LocalMatrix();
    NoteComputed(kMatrixStale);
    return localToWorld_;
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 Transform::ComputePosition() const {
    // The node's own rotation and scale play no part in where it sits, only its ancestors' do.
    worldPosition_ = parent_->TransformPoint(localPosition_);
    NoteComputed(kPositionStale);
    return worldPosition_;
}

void Transform::SetPosition(const glm::vec3& position) {
    const Transform* parent = Parent();
    // Under an unturned parent at (10,0,0) with scale 2, a world position of (14,0,0) is stored as
    // (2,0,0).
    localPosition_ = parent != nullptr ? parent->InverseTransformPoint(position) : position;
    Touch();
}

glm::quat Transform::ComputeRotation() const {
    worldRotation_ = parent_->Rotation() * localRotation_;
    NoteComputed(kRotationStale);
    return worldRotation_;
}

void Transform::SetRotation(const glm::quat& rotation) {
    const Transform* parent = Parent();
    const glm::quat r = glm::normalize(rotation);
    // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
    // again keeps rounding error from building up.
    localRotation_ = parent != nullptr ? glm::normalize(glm::inverse(parent->Rotation()) * r) : r;
    form_ = 0;
    Touch();
}

glm::vec3 Transform::EulerAngles() const {
    return glm::degrees(glm::eulerAngles(Rotation()));
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(glm::quat(glm::radians(degrees)));
}

glm::vec3 Transform::ComputeScale() const {
    // A product per axis that ignores rotation. Under a parent scaled (2,1,1), a child turned 90
    // degrees about z still reports (2,1,1), though it is its y axis that is stretched.
    lossyScale_ = parent_->LossyScale() * localScale_;
    NoteComputed(kScaleStale);
    return lossyScale_;
}

glm::vec3 Transform::Forward() const {
    return glm::normalize(Rotation() * glm::vec3(0, 0, 1));
}

glm::vec3 Transform::Right() const {
    return glm::normalize(Rotation() * glm::vec3(1, 0, 0));
}

glm::vec3 Transform::Up() const {
    return glm::normalize(Rotation() * glm::vec3(0, 1, 0));
}

void Transform::SetForward(const glm::vec3& direction, const glm::vec3& up) {
    // A squared length under 1e-12 (shorter than 1e-6) gives no usable direction, so the rotation
    // stays as it was. LookAt relies on this when the target is at the node's own position.
    if (glm::dot(direction, direction) < 1e-12f) {
        return;
    }
    SetRotation(LookRotation(direction, up));
}

void Transform::Translate(const glm::vec3& offset, Space space) {
    if (space == Space::World) {
        SetPosition(Position() + offset);
    } else {
        // The offset is turned but not scaled, so it is a distance in world units along the node's
        // own axes.
        SetPosition(Position() + Rotation() * offset);
    }
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
    if (glm::dot(axis, axis) < 1e-12f) {
        return;
    }
    const glm::quat delta = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self) {
        // Multiplying on the right turns about the node's own axes; the world branch multiplies on
        // the left to turn about the world's.
        localRotation_ = glm::normalize(localRotation_ * delta);
        form_ = 0;
        Touch();
    } else {
        SetRotation(delta * Rotation());
    }
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat delta(glm::radians(eulerDegrees));
    if (space == Space::Self) {
        localRotation_ = glm::normalize(localRotation_ * delta);
        form_ = 0;
        Touch();
    } else {
        SetRotation(delta * Rotation());
    }
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& up) {
    SetForward(worldPoint - Position(), up);
}

void Transform::LookAt(const Transform& target, const glm::vec3& up) {
    LookAt(target.Position(), up);
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 Transform::WalkPointUp(const glm::vec3& localPoint) const {
    // Up the chain one level at a time, each into its parent's space.
    glm::vec3 point = localPoint;
    // Starts with this node's own transform and reads local values, so no cache is filled and no
    // stale flag changes.
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        point = t->IntoParent(point);
    }
    return point;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& worldPoint) const {
    const Transform* parent = Parent();
    // Ancestors are undone first, from the root down; then this level undoes offset, turn and
    // scale, the reverse of IntoParent.
    const glm::vec3 inParent =
        parent != nullptr ? parent->InverseTransformPoint(worldPoint) : worldPoint;
    const glm::vec3 offset = inParent - localPosition_;
    if ((Form() & kFormOnlyOffsets) != 0 && Finite(offset)) {
        return offset + glm::vec3(0.0f);  // turned back by nothing, divided by one
    }
    const glm::vec3 unrotated = glm::inverse(localRotation_) * offset;
    glm::vec3 result;
    for (int i = 0; i < 3; ++i) {
        // An axis scaled to zero has lost its coordinate, so it yields 0 instead of an infinity or
        // NaN.
        result[i] = localScale_[i] != 0.0f ? unrotated[i] / localScale_[i] : 0.0f;
    }
    return result;
}

glm::vec3 Transform::TransformDirection(const glm::vec3& localDirection) const {
    return Rotation() * localDirection;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& worldDirection) const {
    return glm::inverse(Rotation()) * worldDirection;
}

glm::vec3 Transform::TransformVector(const glm::vec3& localVector) const {
    // Subtracting the transformed origin cancels the offsets, leaving the rotation and scale of
    // the whole chain; TransformDirection applies rotation alone.
    return TransformPoint(localVector) - TransformPoint(glm::vec3(0.0f));
}

glm::quat Transform::LookRotation(const glm::vec3& direction, const glm::vec3& up) {
    if (glm::dot(direction, direction) < 1e-12f) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    const glm::vec3 forward = glm::normalize(direction);
    // The hint need not be unit length or perpendicular to forward. Up (0,1,0) with forward
    // (0,0,1) gives right (1,0,0).
    glm::vec3 right = glm::cross(up, forward);
    if (glm::dot(right, right) < 1e-12f) {
        // Looking straight along the up hint: any perpendicular right axis will do.
        right = glm::cross(std::fabs(forward.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0),
                           forward);
    }
    right = glm::normalize(right);
    // Already unit length, as forward and right are perpendicular unit vectors. This order makes
    // the three columns a proper rotation, which quat_cast needs.
    const glm::vec3 trueUp = glm::cross(forward, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, forward)));
}

}  // namespace Engine
