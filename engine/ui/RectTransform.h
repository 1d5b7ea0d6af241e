// Engine::RectTransform: the placement of a UI element inside its parent's rectangle.
#pragma once

#include <atomic>
#include <cstdint>
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

namespace Engine {

class Canvas;
class CanvasGroup;
class Graphic;
class RectMask;
class Selectable;
class LayoutController;
class LayoutIgnorer;
class LayoutInput;
class PerspectiveCamera;

/// Axis of a rectangle, for the layout calls that work one axis at a time.
enum class Axis { Horizontal = 0, Vertical = 1 };

/// Where a UI element sits: anchors (fractions of the parent's rectangle that the element's
/// corners follow), a pivot (the point of the element that anchoredPosition places, also the
/// centre of scale and rotation), a size delta (the size beyond the anchors' span), a local
/// scale and a rotation about z. Coordinates are UI units with y up. An element's local space
/// has the pivot at its origin; GetRect() gives its rectangle there. A root element (no
/// parent rect) is placed around its object's origin; canvases size their root themselves.
///
/// Sibling order is the object's child order: later siblings draw on top and are hit first.
/// Every setter marks the layout of the hierarchy dirty, and the UI rebuilds it before the next
/// hit test or draw; LayoutRebuilder::ForceRebuildLayoutImmediate rebuilds at once.
class RectTransform : public Component {
public:
    ~RectTransform() override;

    // --- placement -------------------------------------------------------------------------
    glm::vec2 AnchorMin() const { return anchorMin_; }
    glm::vec2 AnchorMax() const { return anchorMax_; }
    glm::vec2 Pivot() const { return pivot_; }
    glm::vec2 AnchoredPosition() const { return anchoredPosition_; }
    glm::vec2 SizeDelta() const { return sizeDelta_; }
    /// Scale in x and y: the object's Transform scale, so scale tweens apply to UI too.
    glm::vec2 LocalScale() const;
    /// Rotation about the z axis in degrees, counter-clockwise (the Transform's rotation).
    float LocalRotation() const;

    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    /// Sets both anchors.
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    void SetLocalScale(glm::vec2 v);
    void SetLocalRotation(float degrees);
    /// Sets the size on one axis keeping the anchors (sizeDelta absorbs the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Anchors to one parent edge, at an inset from it, with a size (left/right: x; top/bottom: y).
    enum class Edge { Left, Right, Top, Bottom };
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    /// Stretches over the whole parent (anchors 0..1, no offsets).
    void StretchToParent();

    // --- geometry --------------------------------------------------------------------------
    /// The rectangle in local space (pivot at the origin).
    Rect GetRect() const;
    /// The rectangle's size.
    glm::vec2 Size() const { return GetRect().size(); }
    /// The pivot's position in the parent's local space.
    glm::vec2 LocalPosition() const;
    /// Local space to the parent's local space.
    glm::mat3 LocalToParentMatrix() const;
    /// GetRect, LocalPosition and LocalToParentMatrix given the parent's rectangle (nullptr:
    /// no parent rect), for walks down a hierarchy that already have it: asking each element
    /// for its parent's rectangle recomputes the whole chain above it.
    Rect RectWithin(const Rect* parent) const;
    glm::vec2 LocalPositionWithin(const Rect* parent) const;
    glm::mat3 LocalToParentMatrixWithin(const Rect* parent) const;
    /// Local space to the root rect's space (the canvas space of a root canvas).
    glm::mat3 LocalToRootMatrix() const;
    /// A local point in root space, and back.
    glm::vec2 LocalToRoot(glm::vec2 local) const;
    glm::vec2 RootToLocal(glm::vec2 root) const;
    /// The rectangle's four corners in root space: bottom-left, top-left, top-right, bottom-right.
    void GetRootCorners(glm::vec2 (&corners)[4]) const;

    /// The pivot's world position: for a screen-overlay canvas the screen pixel (y up, z 0),
    /// for a world-space canvas the point in the world.
    glm::vec3 Position() const;
    /// Moves the element so that its pivot lands on a world position (see Position).
    void SetPosition(const glm::vec3& world);

    // --- hierarchy -------------------------------------------------------------------------
    /// The parent's rect transform, or nullptr for a root.
    RectTransform* ParentRect() const {
        // Asked all the time, and nearly always the rect found last time: only that check is
        // inlined.
        if (const SceneObject* parent = GetSceneObject().Parent();
            parent != nullptr && parent == cachedParentObject_) {
            if (RectTransform* cached = cachedParent_.Get()) {
                return cached;
            }
        }
        return FindParentRect();
    }
    /// The root of this UI hierarchy (the outermost rect transform).
    RectTransform& Root();
    /// The nearest canvas on this object or above it.
    Canvas* GetCanvas() const;
    /// The outermost canvas above this element (the one that draws it to the screen).
    Canvas* GetRootCanvas() const;
    /// Re-parents, keeping local placement (anchors, position, size) unless worldPositionStays.
    void SetParent(RectTransform* parent, bool worldPositionStays = false);
    /// Moves this element after its siblings, so it draws on top of them.
    void SetAsLastSibling();
    /// Moves this element before its siblings.
    void SetAsFirstSibling();
    /// Child rect transforms in sibling order (inactive ones included).
    std::vector<RectTransform*> ChildRects() const;

    // --- layout bookkeeping ----------------------------------------------------------------
    /// Marks this element's layout dirty: the subtree from its layout root (the outermost
    /// ancestor reached through parents that are layout groups) is rebuilt before the next use.
    void MarkLayoutDirty();
    /// A count of the marks outside a rebuild, of every rect anywhere: unchanged since a
    /// layout, no rect has asked for one since.
    static uint64_t LayoutMarks() { return layoutMarks_.load(std::memory_order_relaxed); }
    /// A count of the rect transforms made anywhere (a rect is made with its layout dirty).
    static uint64_t RectsMade();
    /// Whether the hierarchy rooted here has layouts to rebuild (meaningful on roots).
    bool LayoutDirty() const { return layoutDirty_; }
    /// Rebuilds the dirty layouts of the hierarchy rooted here and clears the flag.
    void RebuildDirtyLayouts();
    /// Called by the layout for a root canvas's rect: from then on a change of this rect's
    /// placement that its dirty flag does not show (under a parent rect, or by a rebuild) is
    /// counted in LayoutInputsRevision. It stays set for good: a count too many costs a pass.
    void NoteHeldByCanvas() { heldByCanvas_ = true; }

    void OnEnable() override;
    void OnDisable() override;

    /// The layout roles of this object's components, refreshed once per rebuild (internal).
    struct LayoutParts {
        std::vector<LayoutInput*> inputs;
        std::vector<LayoutController*> controllers;
        LayoutIgnorer* ignorer = nullptr;
        uint64_t stamp = 0;
    };
    mutable LayoutParts layoutParts;

    /// The UI components on this object, cached until a UI component is made or destroyed.
    struct UiParts {
        Graphic* graphic = nullptr;
        CanvasGroup* group = nullptr;
        RectMask* mask = nullptr;
        Canvas* canvas = nullptr;
        Selectable* selectable = nullptr;
        uint64_t generation = 0;
    };
    /// The cached UI components of this object.
    const UiParts& Parts() const;

private:
    /// The parent's rect, if there is a parent rect.
    std::optional<Rect> ParentRectBox() const;
    RectTransform* FindParentRect() const;
    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
    bool layoutDirty_ = true;
    bool heldByCanvas_ = false;
    std::vector<Ref<RectTransform>> dirtyRoots_;  // on hierarchy roots only
    std::vector<Ref<RectTransform>> spareRoots_;  // the list before, kept for its storage
    // Whole panels enable at once, each rect marking its layout root dirty: rather than search
    // a long list each time, a rect remembers which list it joined. A list's generation is
    // unique across all rects and changes whenever the list is emptied.
    static uint64_t NextDirtyListGeneration();
    // Worlds on other threads (tests) mark rects too; each thread compares its own reads.
    static inline std::atomic<uint64_t> layoutMarks_{0};
    uint64_t dirtyListGeneration_ = NextDirtyListGeneration();  // on hierarchy roots only
    const RectTransform* listedUnder_ = nullptr;
    uint64_t listedGeneration_ = 0;
    mutable UiParts parts_;
    mutable const SceneObject* cachedParentObject_ = nullptr;
    mutable Ref<RectTransform> cachedParent_;
    // A canvas under a plain object (a world label on a creature) asks its parent often; the
    // answer "no rect there" holds until a rect transform is made anywhere. 0 when not cached.
    static uint64_t NoteMade();
    static uint64_t MadeCount();
    [[maybe_unused]] uint64_t madeMark_ = NoteMade();
    mutable uint64_t noParentRectAt_ = 0;
    mutable Canvas* rootCanvas_ = nullptr;  // GetRootCanvas's answer at these counts
    mutable uint64_t rootCanvasGeneration_ = 0;
    mutable uint64_t rootCanvasParenting_ = 0;
};

}  // namespace Engine
