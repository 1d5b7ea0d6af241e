// Engine::HitWalkInputs: what a hit test's walk of one sorting canvas read, to tell when a
// kept result of that walk still holds.
#pragma once

#include <array>
#include <cstdint>
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/ui/Rect.h"

namespace Engine {

class Canvas;
class CanvasGroup;
class Graphic;
class RectMask;
class RectTransform;
class SceneObject;

/// Every value a hit test's walk of one sorting canvas reads, as it was when the walk ran:
/// while Hold() finds each one unchanged, the walk would meet the same raycast targets with
/// the same rects, matrices and clips, so its result may be kept instead of walked again.
///
/// The shape of the canvas's subtree (its objects, their order, their components, which are
/// switched on) is judged by the canvas object's subtree revision, which also vouches that
/// every part taken below is still there to be read. The rest is compared value for value
/// (floats bit for bit), since plain fields such as a graphic's raycastTarget change without
/// telling anyone: whether the canvas object is active; below it, each graphic's on/off state
/// and raycast flag and each nested canvas's on/off state and sorting flag (which decide
/// whether and where the walk goes); and, when the walk found a target, the canvas's mode,
/// fitted screen and scale, the groups above it, a nested canvas's placement within its
/// parents, and for each rect the walk mapped its placement and its group's and mask's states.
/// The UI's hit tests keep one per sorting canvas; main thread only.
class HitWalkInputs {
public:
    /// Takes the canvas's own inputs and the parts of every rect a walk of it could read.
    void Take(const Canvas& canvas);
    /// Adds a rect the walk mapped: its placement (anchors, pivot, position, size, scale and
    /// rotation) decides its rect and matrix, and its group and mask what lies below it.
    void TakeMapped(const RectTransform& rect);
    /// Whether every value taken is still what it was (false before the first Take and after
    /// Clear).
    bool Hold(const Canvas& canvas) const;
    /// Forgets what was taken.
    void Clear();

private:
public:
    /// A mapped rect's placement: the bits of its floats as taken, two to a word.
    using Placement = std::array<uint64_t, 8>;

private:
    template <class Part>
    struct Seen {
        const Part* part = nullptr;
        uint8_t flags = 0;
    };
    struct PlacementSeen {
        const RectTransform* rect = nullptr;
        Placement placement{};
    };

    static uint8_t FlagsOf(const Graphic& graphic);
    static uint8_t FlagsOf(const Canvas& canvas);
    static uint8_t FlagsOf(const CanvasGroup& group);
    static uint8_t FlagsOf(const RectMask& mask);
    static Placement PlacementOf(const RectTransform& rect);
    static bool SamePlacement(const RectTransform& rect, const Placement& placement);
    template <class Part>
    static bool AllHold(const std::vector<Seen<Part>>& seen);
    // Every rect below start that a walk could read, in walk order, stopping at a nested
    // canvas that sorts on its own.
    void TakeParts(const RectTransform& rect, bool isStart);
    bool CanvasHolds(const Canvas& canvas) const;

    bool taken_ = false;
    const SceneObject* object_ = nullptr;
    uint64_t subtreeRevision_ = 0;
    bool active_ = false;
    const RectTransform* start_ = nullptr;
    // What only a walk that mapped a rect read.
    bool mapped_ = false;
    int renderMode_ = 0;
    glm::ivec2 screen_{0};
    float scaleFactor_ = 0.0f;
    std::vector<Seen<CanvasGroup>> groupsAbove_;
    bool underParentRect_ = false;
    glm::mat3 toRoot_{1.0f};
    Rect startRect_;

    std::vector<Seen<Graphic>> graphics_;
    std::vector<Seen<Canvas>> canvases_;
    std::vector<Seen<CanvasGroup>> groups_;
    std::vector<Seen<RectMask>> masks_;
    std::vector<PlacementSeen> placements_;
};

}  // namespace Engine
