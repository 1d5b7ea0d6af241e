/*
 * Turns anchors, pivot, size delta and the Transform's scale and rotation into rectangles and
 * matrices, and tracks which layouts must be rebuilt. Geometry is computed on request: a rect asks
 * its parent's rect for its rectangle, and matrices are multiplied up to the root, whose own
 * placement is left to the canvas. Setters store a value and call MarkLayoutDirty, which finds the
 * layout root to rebuild and lists it on the outermost rect. RebuildDirtyLayouts, called on that
 * outermost rect, then empties the list. Lookups of the parent rect, the root canvas and the
 * sibling components are cached against global counters, so the caches stay right only while those
 * counters are bumped.
 */
#include "engine/ui/RectTransform.h"

#include <atomic>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

#include "engine/core/ParentingRevision.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInputsRevision.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiGeneration.h"
#include "engine/ui/UiHierarchy.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/LayoutParts.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/widgets/Selectable.h"

namespace Engine {

namespace {

// glm matrices are column-major, so m[2] is the third column, which holds the offset of a 2D
// affine transform.
glm::mat3 Translation(glm::vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

}  // namespace

void RectTransform::SetAnchorMin(glm::vec2 v) {
    anchorMin_ = v;
    MarkLayoutDirty();
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
    anchorMax_ = v;
    MarkLayoutDirty();
}
// Writes both anchors before marking, so the pair costs one mark where two separate setters would
// cost two.
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    MarkLayoutDirty();
}
void RectTransform::SetPivot(glm::vec2 v) {
    pivot_ = v;
    MarkLayoutDirty();
}
// An unchanged value leaves the layout clean, so code that writes the same position each frame
// triggers no rebuild. The anchor and pivot setters mark without comparing.
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    if (v != anchoredPosition_) {
        anchoredPosition_ = v;
        MarkLayoutDirty();
    }
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
    if (v != sizeDelta_) {
        sizeDelta_ = v;
        MarkLayoutDirty();
    }
}
glm::vec2 RectTransform::LocalScale() const {
    return glm::vec2(GetTransform().LocalScale());
}

float RectTransform::LocalRotation() const {
    return GetTransform().LocalEulerAngles().z;
}

void RectTransform::SetLocalScale(glm::vec2 v) {
    Transform& t = GetTransform();
    // The z scale is read back and kept, since a UI scale covers only x and y.
    t.SetLocalScale({v.x, v.y, t.LocalScale().z});
    MarkLayoutDirty();
}

void RectTransform::SetLocalRotation(float degrees) {
    // Replaces the whole rotation: a tilt about x or y set on the Transform is reset to zero.
    GetTransform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
    MarkLayoutDirty();
}

// Solves the size formula of RectWithin for the size delta. With a parent 400 wide, anchors 0 and
// 1 and a wanted size of 300, the delta becomes 300 - 400 * 1 = -100. Without a parent rect the
// parent size counts as 0, so the delta is the size itself.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int a = static_cast<int>(axis);
    RectTransform* parent = ParentRect();
    const float parentSize = parent != nullptr ? parent->GetRect().size()[a] : 0.0f;
    glm::vec2 delta = sizeDelta_;
    delta[a] = size - parentSize * (anchorMax_[a] - anchorMin_[a]);
    SetSizeDelta(delta);
}

// Changes one axis only; the other keeps its anchors, size and position. Both anchors land on the
// same edge, so the size delta is the full size and no longer follows the parent's size.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    anchorMin_[axis] = anchor;
    anchorMax_[axis] = anchor;
    sizeDelta_[axis] = size;
    // The position places the pivot, so the distance from the edge to the pivot is added to the
    // inset. For Right with inset 10, size 50 and pivot 0.5 it is -10 - 25 = -35, which puts the
    // element's right side 10 units inside the parent's.
    anchoredPosition_[axis] =
        end ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    MarkLayoutDirty();
}

void RectTransform::StretchToParent() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    anchoredPosition_ = {0, 0};
    MarkLayoutDirty();
}

// Recurses through ParentRectBox up to the root, so the cost grows with depth. The pointer handed
// on refers to the local optional and is valid only during the call.
Rect RectTransform::GetRect() const {
    const std::optional<Rect> parent = ParentRectBox();
    return RectWithin(parent ? &*parent : nullptr);
}

Rect RectTransform::RectWithin(const Rect* parent) const {
    const glm::vec2 parentSize = parent != nullptr ? parent->size() : glm::vec2(0.0f);
    const glm::vec2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    // The local origin is the pivot, so the minimum corner lies at minus pivot times size: a 100
    // by 100 element with pivot 0.5 spans -50 to 50 on both axes.
    return Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::LocalPosition() const {
    const std::optional<Rect> parent = ParentRectBox();
    return LocalPositionWithin(parent ? &*parent : nullptr);
}

glm::vec2 RectTransform::LocalPositionWithin(const Rect* parent) const {
    if (parent == nullptr) {
        return anchoredPosition_;
    }
    // The pivot's reference point lies between the anchors in proportion to the pivot. With
    // anchors 0 and 1, pivot 0.25 and a parent spanning x from -200 to 200, it is -200 + 400 *
    // 0.25 = -100, to which the anchored position is added.
    const glm::vec2 anchorPoint = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return parent->min() + parent->size() * anchorPoint + anchoredPosition_;
}

glm::mat3 RectTransform::LocalToParentMatrix() const {
    const std::optional<Rect> parent = ParentRectBox();
    return LocalToParentMatrixWithin(parent ? &*parent : nullptr);
}

glm::mat3 RectTransform::LocalToParentMatrixWithin(const Rect* parent) const {
    const Transform& t = GetTransform();
    const glm::vec3 scale = t.LocalScale();
    const glm::quat& q = t.LocalRotation();
    // The rotated x axis gives cos and sin of the z rotation without trigonometry.
    glm::vec2 axis(1.0f, 0.0f);
    // A rotation without a vector part leaves the x axis as it is, so the quaternion product and
    // the square root are skipped.
    if (q.x != 0.0f || q.y != 0.0f || q.z != 0.0f) {
        axis = glm::vec2(q * glm::vec3(1.0f, 0.0f, 0.0f));
        const float len = std::sqrt(axis.x * axis.x + axis.y * axis.y);
        // A tilt about x or y can shorten the projected axis; normalising it keeps the tilt from
        // changing the scale. If the axis points straight along z there is no direction left, and
        // the element counts as unrotated.
        axis = len > 0.0f ? axis / len : glm::vec2(1.0f, 0.0f);
    }
    const float c = axis.x;
    const float s = axis.y;
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c * scale.x, s * scale.x, 0.0f);
    m[1] = glm::vec3(-s * scale.y, c * scale.y, 0.0f);
    // Scale applies first, then rotation, then the move, so both scale and rotation act around the
    // pivot.
    return Translation(LocalPositionWithin(parent)) * m;
}

glm::mat3 RectTransform::LocalToRootMatrix() const {
    glm::mat3 m(1.0f);
    for (const RectTransform* t = this; t != nullptr; t = t->ParentRect()) {
        if (t->ParentRect() == nullptr) {
            break;  // the root's own placement is the canvas's business
        }
        // Each parent's matrix goes on the left, because points pass through the innermost matrix
        // first. Called on the root itself, the loop breaks at once and the result is the
        // identity.
        m = t->LocalToParentMatrix() * m;
    }
    return m;
}

glm::vec2 RectTransform::LocalToRoot(glm::vec2 local) const {
    return glm::vec2(LocalToRootMatrix() * glm::vec3(local, 1.0f));
}

glm::vec2 RectTransform::RootToLocal(glm::vec2 root) const {
    return glm::vec2(glm::inverse(LocalToRootMatrix()) * glm::vec3(root, 1.0f));
}

void RectTransform::GetRootCorners(glm::vec2 (&corners)[4]) const {
    const Rect r = GetRect();
    const glm::mat3 m = LocalToRootMatrix();
    const glm::vec2 local[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    for (int i = 0; i < 4; ++i) {
        corners[i] = glm::vec2(m * glm::vec3(local[i], 1.0f));
    }
}

glm::vec3 RectTransform::Position() const {
    const glm::vec2 root = LocalToRoot({0.0f, 0.0f});
    Canvas* canvas = GetRootCanvas();
    if (canvas == nullptr) {
        return glm::vec3(root, 0.0f);
    }
    if (canvas->renderMode == CanvasRenderMode::WorldSpace) {
        return canvas->CanvasToWorld(root);
    }
    return glm::vec3(canvas->CanvasToScreen(root), 0.0f);
}

// Takes the same space that Position returns: world for a world-space canvas, screen pixels for
// other modes, root space without a canvas. A rect without a parent rect is left where it is.
void RectTransform::SetPosition(const glm::vec3& world) {
    RectTransform* parent = ParentRect();
    if (parent == nullptr) {
        return;
    }
    Canvas* canvas = GetRootCanvas();
    glm::vec2 root(world);
    if (canvas != nullptr) {
        root = canvas->renderMode == CanvasRenderMode::WorldSpace ? canvas->WorldToCanvas(world)
                                                                  : canvas->ScreenToCanvas(root);
    }
    const glm::vec2 inParent = parent->RootToLocal(root);
    // The local position moves one for one with the anchored position, so adding the difference is
    // enough, whatever the anchors. With an anchored x of 10, a local x of 60 and a target of 75,
    // the new anchored x is 25.
    SetAnchoredPosition(anchoredPosition_ + (inParent - LocalPosition()));
}

std::optional<Rect> RectTransform::ParentRectBox() const {
    const RectTransform* parent = ParentRect();
    return parent != nullptr ? std::optional<Rect>(parent->GetRect()) : std::nullopt;
}

RectTransform* RectTransform::FindParentRect() const {
    SceneObject* parent = GetSceneObject().Parent();
    if (parent == nullptr) {
        return nullptr;
    }
    // A parent may gain its rect transform later: "none" holds only while no rect is made.
    const uint64_t made = MadeCount();
    // The cache answers only for the same parent object. If the cached rect has been destroyed,
    // noParentRectAt_ is 0, which no count equals, so the search below runs again.
    if (parent == cachedParentObject_) {
        if (RectTransform* cached = cachedParent_.Get()) {
            return cached;
        }
        if (noParentRectAt_ == made) {
            return nullptr;
        }
    }
    RectTransform* found = parent->GetComponent<RectTransform>();
    cachedParentObject_ = parent;
    cachedParent_ = found;
    // Stores the count read before the search: a rect made on another thread meanwhile makes this
    // answer stale instead of being missed.
    noParentRectAt_ = found == nullptr ? made : 0;
    return found;
}

namespace {
// Worlds on other threads (tests) make rects too.
std::atomic<uint64_t> g_rectsMade{0};
}  // namespace

uint64_t RectTransform::NoteMade() {
    return g_rectsMade.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint64_t RectTransform::MadeCount() {
    // The added 1 keeps the result above 0, the value noParentRectAt_ uses for "not cached".
    return g_rectsMade.load(std::memory_order_relaxed) + 1;
}

uint64_t RectTransform::RectsMade() {
    return MadeCount();
}

RectTransform::~RectTransform() {
    // A canvas whose rect goes has no rect to lay out.
    LayoutInputsRevision::Bump();
}

const RectTransform::UiParts& RectTransform::Parts() const {
    // All five pointers are refreshed together, including those that are null, so an absent
    // component costs no further search until the generation changes.
    if (parts_.generation != UiGeneration::Current()) {
        const SceneObject& o = GetSceneObject();
        parts_.graphic = o.GetComponent<Graphic>();
        parts_.group = o.GetComponent<CanvasGroup>();
        parts_.mask = o.GetComponent<RectMask>();
        parts_.canvas = o.GetComponent<Canvas>();
        parts_.selectable = o.GetComponent<Selectable>();
        parts_.generation = UiGeneration::Current();
    }
    return parts_;
}

RectTransform& RectTransform::Root() {
    RectTransform* t = this;
    while (RectTransform* p = t->ParentRect()) {
        t = p;
    }
    return *t;
}

Canvas* RectTransform::GetCanvas() const {
    return GetSceneObject().GetComponentInParent<Canvas>();
}

Canvas* RectTransform::GetRootCanvas() const {
    // A HUD element placed by hand every frame asks each time; the answer holds until a canvas
    // is made or destroyed or any object changes parent.
    const uint64_t generation = UiGeneration::Current();
    const uint64_t parenting = ParentingRevision::Current();
    if (generation == rootCanvasGeneration_ && parenting == rootCanvasParenting_) {
        return rootCanvas_;
    }
    Canvas* found = nullptr;
    // Walks objects, not rects, so a plain object between two canvases does not end the search.
    // Each canvas found replaces the one before, leaving the outermost. A null result is cached as
    // well.
    for (SceneObject* o = &GetSceneObject(); o != nullptr; o = o->Parent()) {
        if (Canvas* c = o->GetComponent<Canvas>()) {
            found = c;
        }
    }
    rootCanvas_ = found;
    rootCanvasGeneration_ = generation;
    rootCanvasParenting_ = parenting;
    return found;
}

void RectTransform::SetParent(RectTransform* parent, bool worldPositionStays) {
    const glm::vec3 before = Position();
    // Marked before the move so that the hierarchy being left is rebuilt without this element; the
    // mark at the end reaches the one it joined.
    MarkLayoutDirty();
    GetSceneObject().SetParent(parent != nullptr ? &parent->GetSceneObject() : nullptr, false);
    if (worldPositionStays) {
        SetPosition(before);
    }
    MarkLayoutDirty();
}

void RectTransform::SetAsLastSibling() {
    GetSceneObject().SetAsLastSibling();
    MarkLayoutDirty();
}

void RectTransform::SetAsFirstSibling() {
    GetSceneObject().SetAsFirstSibling();
    MarkLayoutDirty();
}

std::vector<RectTransform*> RectTransform::ChildRects() const {
    std::vector<RectTransform*> out;
    UiHierarchy::ForEachChild(GetSceneObject(), [&](SceneObject& child) {
        if (auto* rt = child.GetComponent<RectTransform>()) {
            out.push_back(rt);
        }
    });
    return out;
}

void RectTransform::MarkLayoutDirty() {
    if (Engine::LayoutParts::Rebuilding()) {
        // A group placing its children; the rebuild already covers them. A canvas's rect
        // placed so is still news to the layout's record of that canvas.
        if (heldByCanvas_) {
            LayoutInputsRevision::Bump();
        }
        return;
    }
    // Counted after the early return above, so placements made by a rebuild do not look like new
    // requests for layout.
    layoutMarks_.fetch_add(1, std::memory_order_relaxed);
    RectTransform* layoutRoot = this;
    RectTransform* top = this;
    for (RectTransform* p = ParentRect(); p != nullptr; p = p->ParentRect()) {
        // The two are equal while each parent so far was an enabled layout group. For a button in
        // group B, in group A, in a plain panel under a canvas, layoutRoot stops at A while top
        // goes on to the canvas's rect.
        if (layoutRoot == top) {
            if (LayoutGroup* group = p->GetSceneObject().GetComponent<LayoutGroup>();
                group != nullptr && group->IsActiveAndEnabled()) {
                layoutRoot = p;
            }
        }
        top = p;
    }
    // A canvas's own rect under a parent rect leaves its dirty flag as it was: the mark lands
    // on the outermost rect.
    if (heldByCanvas_ && top != this) {
        LayoutInputsRevision::Bump();
    }
    top->layoutDirty_ = true;
    // Already in the current list, so it is not added twice. Both checks matter: after a move to
    // another hierarchy the root differs, and after a rebuild the generation does.
    if (layoutRoot->listedUnder_ == top &&
        layoutRoot->listedGeneration_ == top->dirtyListGeneration_) {
        return;
    }
    top->dirtyRoots_.emplace_back(layoutRoot);
    layoutRoot->listedUnder_ = top;
    layoutRoot->listedGeneration_ = top->dirtyListGeneration_;
}

uint64_t RectTransform::NextDirtyListGeneration() {
    // Worlds on other threads (tests) make rects too.
    static std::atomic<uint64_t> next{0};
    // Starts at 1, so a rect whose listedGeneration_ is still 0 matches no list.
    return next.fetch_add(1, std::memory_order_relaxed) + 1;
}

void RectTransform::RebuildDirtyLayouts() {
    if (!layoutDirty_) {
        return;
    }
    // The list is taken whole (a rebuild may mark again); the one given back last time takes
    // its place, so that marking and rebuilding every frame allocates nothing once warm.
    std::vector<Ref<RectTransform>> roots = std::move(spareRoots_);
    // Leaves the marked roots in the local list and the empty spare, with its storage, in
    // dirtyRoots_.
    roots.swap(dirtyRoots_);
    // The new generation and the cleared flag come before the loop, so a mark that arrives later
    // is listed afresh and keeps the flag set for the next call.
    dirtyListGeneration_ = NextDirtyListGeneration();
    layoutDirty_ = false;
    for (const Ref<RectTransform>& ref : roots) {
        RectTransform* r = ref.Get();
        // A listed rect may have been destroyed since, which its Ref shows as null. An inactive
        // one is dropped from the list; OnEnable marks it again.
        if (r == nullptr || !r->GetSceneObject().ActiveInHierarchy()) {
            continue;
        }
        // A root below another dirty root is rebuilt with it.
        bool covered = false;
        // With A and its descendant D both listed, only A is rebuilt. Destroyed entries give null
        // and never match, since p is not null here.
        for (RectTransform* p = r->ParentRect(); p != nullptr && !covered; p = p->ParentRect()) {
            for (const Ref<RectTransform>& other : roots) {
                if (other.Get() == p) {
                    covered = true;
                    break;
                }
            }
        }
        if (!covered) {
            LayoutRebuilder::ForceRebuildLayoutImmediate(*r);
        }
    }
    // Clearing keeps the capacity, which goes back to spareRoots_ for the next swap.
    roots.clear();
    spareRoots_ = std::move(roots);
}

void RectTransform::OnEnable() {
    MarkLayoutDirty();
}
void RectTransform::OnDisable() {
    MarkLayoutDirty();
}

}  // namespace Engine
