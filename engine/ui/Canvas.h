// Engine::Canvas: the surface a UI hierarchy is drawn on.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ParentingRevision.h"
#include "engine/ui/CanvasSetting.h"
#include "engine/ui/UiGeneration.h"

namespace Engine {

class CanvasGroup;
class RectTransform;

/// How a canvas reaches the screen.
enum class CanvasRenderMode {
    ScreenSpaceOverlay,  ///< over the whole screen, on top of the world
    WorldSpace,          ///< a flat panel in the world, seen through the world camera
};

/// A canvas draws the UI elements below it. A root canvas on a screen overlay sizes its
/// rect transform to the screen, scaled from a reference resolution so that layouts authored
/// at 1080x1920 keep their proportions in any window; its canvas space has the origin at the
/// screen centre. A world-space canvas is placed by its object's Transform and scaled by
/// worldUnitsPerUnit. Canvases draw by sortingOrder (higher on top, then in the order they
/// were enabled); a nested canvas draws with its parent unless overrideSorting is set, when
/// its own sortingOrder places it among the root canvases.
class Canvas : public Component {
public:
    Canvas() { UiGeneration::Bump(); }
    ~Canvas() override { UiGeneration::Bump(); }
    // Settings, set by assignment; each write is counted (CanvasSetting), which lets the
    // layout pass over a frame in which no canvas was touched.
    CanvasSetting<CanvasRenderMode> renderMode{CanvasRenderMode::ScreenSpaceOverlay};
    CanvasSetting<int> sortingOrder{0};
    CanvasSetting<bool> overrideSorting{false};
    /// Layout size the screen is scaled from (screen overlay).
    CanvasSetting<glm::vec2> referenceResolution{glm::vec2{1080.0f, 1920.0f}};
    /// 0 matches the width, 1 the height, in between blends (logarithmically).
    CanvasSetting<float> matchWidthOrHeight{0.5f};
    /// When false, one canvas unit is one pixel.
    CanvasSetting<bool> scaleWithScreenSize{true};
    /// World units per canvas unit for a world-space canvas.
    CanvasSetting<float> worldUnitsPerUnit{0.01f};

    /// Screen pixels per canvas unit.
    float ScaleFactor() const { return scaleFactor_; }
    /// Whether this canvas has no canvas above it.
    bool IsRootCanvas() const { return TopCanvasAbove() == nullptr; }
    /// The highest canvas above this one, or nullptr for a root canvas.
    Canvas* TopCanvasAbove() const {
        RefreshAboveIfStale();
        return topAbove_;
    }
    /// The first canvas group of each object above this one, nearest first.
    const std::vector<CanvasGroup*>& GroupsAbove() const {
        RefreshAboveIfStale();
        return groupsAbove_;
    }
    /// Whether it sorts on its own (a root canvas, or nested with overrideSorting).
    bool SortsOnItsOwn() const { return IsRootCanvas() || overrideSorting; }
    /// The canvas that decides this one's drawing order.
    Canvas& SortingCanvas();
    /// The rect transform of the canvas's object.
    RectTransform* Rect() const;
    /// Resizes a root screen-overlay canvas to a screen of this pixel size (another screen is
    /// counted in LayoutInputsRevision).
    void FitToScreen(glm::ivec2 screenPixels);
    /// FitToScreen for a caller that has just asked IsRootCanvas (the question climbs the
    /// canvas's ancestors).
    void FitToScreen(glm::ivec2 screenPixels, bool isRoot);
    /// The screen size last fitted to.
    glm::ivec2 ScreenSize() const { return screen_; }

    /// Root canvas space to screen pixels (origin bottom-left, y up); overlay canvases.
    glm::vec2 CanvasToScreen(glm::vec2 p) const;
    /// Screen pixels (origin bottom-left, y up) to root canvas space; overlay canvases.
    glm::vec2 ScreenToCanvas(glm::vec2 s) const;
    /// Root canvas space to world space; world-space canvases.
    glm::vec3 CanvasToWorld(glm::vec2 p) const;
    /// World space to root canvas space (the point projected onto the canvas plane).
    glm::vec2 WorldToCanvas(const glm::vec3& w) const;

    /// Order in which canvases were enabled, to keep equal sort orders stable.
    uint64_t EnableSerial() const { return serial_; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float scaleFactor_ = 1.0f;
    glm::ivec2 screen_{0, 0};
    uint64_t serial_ = 0;
    bool registered_ = false;
    // Asked several times a frame per canvas, and nearly always still good: the check is
    // inlined, the refresh is not.
    void RefreshAboveIfStale() const {
        if (UiGeneration::Current() != topAboveUiGeneration_ ||
            ParentingRevision::Current() != topAboveParenting_) {
            RefreshAbove();
        }
    }
    void RefreshAbove() const;
    bool SameAncestors() const;
    // The UI asks every canvas for its root and the groups over it several times a frame; the
    // answers hold until a canvas or group is made or destroyed or its line of ancestors changes.
    mutable Canvas* topAbove_ = nullptr;
    mutable std::vector<CanvasGroup*> groupsAbove_;
    mutable std::vector<const SceneObject*> ancestors_;  // at the last refresh, nearest first
    mutable uint64_t topAboveUiGeneration_ = 0;
    mutable uint64_t topAboveParenting_ = 0;
    // The object's rect transform, until a component joins or leaves the object.
    mutable RectTransform* rect_ = nullptr;
    mutable uint64_t rectRevision_ = UINT64_MAX;
    // The scale last fitted and what it was computed from: the screen rarely changes, and the
    // logarithms cost more than the rest of a frame's fitting.
    struct FitInputs {
        glm::vec2 screen{0.0f};
        glm::vec2 referenceResolution{0.0f};
        float matchWidthOrHeight = 0.0f;
        bool scaleWithScreenSize = false;
        bool operator==(const FitInputs&) const = default;
    };
    std::optional<FitInputs> fittedFor_;
};

}  // namespace Engine
