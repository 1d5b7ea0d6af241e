/*
 * Records what a hit test's walk of one canvas read and later compares it with the live objects,
 * to decide whether the walk's result can be kept. Take starts a new record and clears the old
 * one, so TakeMapped has to follow it for each rect the walk maps. Hold then compares in stages,
 * beginning with the subtree revision, because the record holds raw pointers that may be followed
 * only while that revision is unchanged. States are packed into small flag bytes and placements
 * into 64-bit words to keep each comparison short.
 */
#include "engine/ui/HitWalkInputs.h"

#include <bit>
#include <cstring>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

// Bit for bit: a float that changed in any way (even 0 to -0) counts as changed.
template <class T>
bool SameBits(const T& a, const T& b) {
    // Unlike ==, this also treats an unchanged NaN as the same, so such a value does not force a
    // new walk each time.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

constexpr uint8_t kOn = 1;

}  // namespace

// Bit 1 is the on/off state and bit 2 the raycast switch, so an enabled raycast target gives 3 and
// a disabled one 2.
uint8_t HitWalkInputs::FlagsOf(const Graphic& graphic) {
    return static_cast<uint8_t>((graphic.IsActiveAndEnabled() ? kOn : 0) |
                                (graphic.raycastTarget ? 2 : 0));
}

uint8_t HitWalkInputs::FlagsOf(const Canvas& canvas) {
    return static_cast<uint8_t>((canvas.IsActiveAndEnabled() ? kOn : 0) |
                                (canvas.overrideSorting ? 2 : 0));
}

// Alpha and interactable are left out, so changing either keeps the record valid.
uint8_t HitWalkInputs::FlagsOf(const CanvasGroup& group) {
    return static_cast<uint8_t>((group.IsActiveAndEnabled() ? kOn : 0) |
                                (group.blocksRaycasts ? 2 : 0) |
                                (group.ignoreParentGroups ? 4 : 0));
}

uint8_t HitWalkInputs::FlagsOf(const RectMask& mask) {
    return mask.IsActiveAndEnabled() ? kOn : 0;
}

inline HitWalkInputs::Placement HitWalkInputs::PlacementOf(const RectTransform& rect) {
    // The anchors, pivot, anchored position and size delta, and the transform's x and y scale
    // and its rotation: what the rect and its matrix are computed from. Inlined where a kept
    // placement is compared, the words are compared as they are read.
    const Transform& t = rect.GetTransform();
    const glm::vec3& scale = t.LocalScale();
    const glm::quat& q = t.LocalRotation();
    // Two floats fill one word, so the eight words below carry sixteen floats. The z scale is not
    // among them, and changing it alone goes unnoticed.
    const auto bits = [](glm::vec2 v) { return std::bit_cast<uint64_t>(v); };
    return {bits(rect.AnchorMin()),    bits(rect.AnchorMax()),
            bits(rect.Pivot()),        bits(rect.AnchoredPosition()),
            bits(rect.SizeDelta()),    bits(glm::vec2(scale.x, scale.y)),
            bits(glm::vec2(q.x, q.y)), bits(glm::vec2(q.z, q.w))};
}

inline bool HitWalkInputs::SamePlacement(const RectTransform& rect, const Placement& placement) {
    const Placement now = PlacementOf(rect);
    uint64_t differ = 0;
    for (size_t i = 0; i < now.size(); ++i) {
        // A differing bit in any word survives the OR, so the loop needs no early exit. A change
        // from 0 to -0 flips the sign bit and counts.
        differ |= now[i] ^ placement[i];
    }
    return differ == 0;
}

void HitWalkInputs::Clear() {
    // The remaining scalars keep their old values; Hold tests this flag before it reads them.
    taken_ = false;
    mapped_ = false;
    groupsAbove_.clear();
    graphics_.clear();
    canvases_.clear();
    groups_.clear();
    masks_.clear();
    placements_.clear();
}

void HitWalkInputs::Take(const Canvas& canvas) {
    Clear();
    taken_ = true;
    object_ = &canvas.GetSceneObject();
    subtreeRevision_ = object_->SubtreeRevision();
    active_ = object_->ActiveInHierarchy();
    start_ = object_->GetComponent<RectTransform>();
    // Still a valid record: with empty lists and mapped_ false, Hold succeeds until the subtree
    // revision or the active state changes.
    if (!active_ || start_ == nullptr) {
        return;
    }
    // Read by a walk only once it maps a rect; checked only then.
    renderMode_ = static_cast<int>(canvas.renderMode.Get());
    screen_ = canvas.ScreenSize();
    scaleFactor_ = canvas.ScaleFactor();
    for (const CanvasGroup* g : canvas.GroupsAbove()) {
        groupsAbove_.push_back({g, FlagsOf(*g)});
    }
    underParentRect_ = start_->ParentRect() != nullptr;
    // Without a parent rect the matrix is just a placeholder, and CanvasHolds skips comparing it.
    toRoot_ = underParentRect_ ? start_->LocalToRootMatrix() : glm::mat3(1.0f);
    startRect_ = start_->GetRect();
    TakeParts(*start_, true);
}

void HitWalkInputs::TakeParts(const RectTransform& rect, bool isStart) {
    const RectTransform::UiParts& parts = rect.Parts();
    if (parts.graphic != nullptr) {
        graphics_.push_back({parts.graphic, FlagsOf(*parts.graphic)});
    }
    if (parts.canvas != nullptr) {
        const uint8_t flags = FlagsOf(*parts.canvas);
        canvases_.push_back({parts.canvas, flags});
        // A nested canvas that is on and overrides sorting has flags 3. It is recorded before the
        // return, so clearing either flag later fails Hold, while its children are left to its own
        // record. The start canvas is exempt, or a walk of an overriding canvas would record
        // nothing below it.
        if (!isStart && flags == (kOn | 2)) {
            return;  // walked as a canvas of its own
        }
    }
    const SceneObject& object = rect.GetSceneObject();
    const size_t n = object.ChildCount();
    for (size_t i = 0; i < n; ++i) {
        const SceneObject* child = object.GetChild(i);
        // Nothing under a switched-off child is recorded; switching it on changes the subtree
        // revision, which Hold checks.
        if (child == nullptr || !child->ActiveInHierarchy()) {
            continue;
        }
        // A child without a RectTransform ends the descent, even if objects further down have one.
        if (const RectTransform* crt = child->GetComponent<RectTransform>()) {
            TakeParts(*crt, false);
        }
    }
}

void HitWalkInputs::TakeMapped(const RectTransform& rect) {
    // From here on Hold also compares the canvas's own values, the groups, the masks and the
    // placements.
    mapped_ = true;
    placements_.push_back({&rect, PlacementOf(rect)});
    const RectTransform::UiParts& parts = rect.Parts();
    if (parts.group != nullptr) {
        groups_.push_back({parts.group, FlagsOf(*parts.group)});
    }
    if (parts.mask != nullptr) {
        masks_.push_back({parts.mask, FlagsOf(*parts.mask)});
    }
}

template <class Part>
bool HitWalkInputs::AllHold(const std::vector<Seen<Part>>& seen) {
    // The type of the part picks the FlagsOf overload, and an empty list holds.
    for (const Seen<Part>& s : seen) {
        if (FlagsOf(*s.part) != s.flags) {
            return false;
        }
    }
    return true;
}

// Follows start_ without a null check, so Hold calls it only after a rect was mapped.
bool HitWalkInputs::CanvasHolds(const Canvas& canvas) const {
    if (renderMode_ != static_cast<int>(canvas.renderMode.Get()) ||
        screen_ != canvas.ScreenSize() || !SameBits(scaleFactor_, canvas.ScaleFactor())) {
        return false;
    }
    const std::vector<CanvasGroup*>& groups = canvas.GroupsAbove();
    if (groups.size() != groupsAbove_.size()) {
        return false;
    }
    for (size_t i = 0; i < groups.size(); ++i) {
        // Groups above lie outside the subtree the revision covers, so their stored pointers are
        // only compared; the flags are read through the canvas's current list. Order counts too:
        // the same groups in another order fail.
        if (groups[i] != groupsAbove_[i].part || FlagsOf(*groups[i]) != groupsAbove_[i].flags) {
            return false;
        }
    }
    const bool underParentRect = start_->ParentRect() != nullptr;
    if (underParentRect != underParentRect_ ||
        (underParentRect && !SameBits(toRoot_, start_->LocalToRootMatrix()))) {
        return false;
    }
    return SameBits(startRect_, start_->GetRect());
}

bool HitWalkInputs::Hold(const Canvas& canvas) const {
    // The subtree first: an unchanged revision vouches that every part taken below is still
    // there to be read, on the same objects in the same order.
    if (!taken_ || object_ != &canvas.GetSceneObject() ||
        object_->SubtreeRevision() != subtreeRevision_ || object_->ActiveInHierarchy() != active_) {
        return false;
    }
    // These decide where the walk goes, so they are checked even when it mapped nothing: a graphic
    // that becomes a raycast target must bring on a new walk.
    if (!AllHold(graphics_) || !AllHold(canvases_)) {
        return false;
    }
    if (!mapped_) {
        return true;  // the walk found nothing to map: nothing more was read
    }
    if (!CanvasHolds(canvas) || !AllHold(groups_) || !AllHold(masks_)) {
        return false;
    }
    // The longest comparison comes last, and the first rect that moved, turned or was resized ends
    // it.
    for (const PlacementSeen& seen : placements_) {
        if (!SamePlacement(*seen.rect, seen.placement)) {
            return false;
        }
    }
    return true;
}

}  // namespace Engine
