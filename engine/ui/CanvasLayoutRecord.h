// Engine::CanvasLayoutRecord: what one layout read and left of a canvas, so that the next can
// tell whether it has anything to do for it.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <glm/vec2.hpp>
#include <type_traits>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

/// The UI is laid out every frame, drawn or not, and on most frames nothing a canvas's layout
/// reads has changed. A record keeps, for one canvas, what the layout read, so that the next
/// layout only compares:
/// - where the canvas sits (the canvas above it, its own rect): its outermost ancestor and that
///   object's subtree revision, which changes whenever a component joins or leaves the object
///   or anything below it (a canvas made or destroyed above this one, this one's rect), a child
///   joins or leaves (an object of the line moved to another parent), or something below is
///   switched on or off or moves among its siblings; the outermost object taking a parent of
///   its own is checked apart, and a handle tells when it is gone;
/// - a root canvas's fit: the screen, its render mode and scale settings (plain fields, so
///   compared as they stand) and the placement the fit gave its rect;
/// - a root canvas's layouts: its rect's dirty flag, which every mark below it sets;
/// - a nested canvas: the settings it takes from its root and the screen.
/// Whatever fails is done as a full layout does it.
struct CanvasLayoutRecord {
    Ref<SceneObject> outermost;
    const SceneObject* outermostObject = nullptr;
    uint64_t outermostRevision = 0;
    Canvas* top = nullptr;
    RectTransform* rect = nullptr;

    bool fitted = false;  // the fields below hold what the last fit read and left
    glm::ivec2 screen{0};
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    glm::vec2 referenceResolution{0.0f};
    float matchWidthOrHeight = 0.0f;
    bool scaleWithScreenSize = false;
    float scale = 0.0f;
    glm::vec2 size{0.0f};  // the size the fit gives an overlay root's rect

    /// Whether top and rect are still what the canvas would answer.
    bool PlaceHolds() const {
        return outermostObject != nullptr && outermost.Get() == outermostObject &&
               outermostObject->Parent() == nullptr &&
               outermostObject->SubtreeRevision() == outermostRevision;
    }

    /// Asks the canvas where it sits.
    void Place(const Canvas& canvas) {
        top = canvas.TopCanvasAbove();
        rect = canvas.Rect();
        const SceneObject* o = &canvas.GetSceneObject();
        while (o->Parent() != nullptr) {
            o = o->Parent();
        }
        if (o != outermostObject || outermost.Get() != o) {
            outermost = const_cast<SceneObject*>(o);
            outermostObject = o;
        }
        outermostRevision = o->SubtreeRevision();
    }

    /// Whether fitting a root canvas to this screen and rebuilding its rect's dirty layouts
    /// would change nothing.
    bool RootHolds(const Canvas& canvas, glm::ivec2 screenNow) const {
        if (!Same(canvas.ScreenSize(), screenNow) || canvas.renderMode != renderMode || !fitted) {
            return false;
        }
        if (renderMode == CanvasRenderMode::ScreenSpaceOverlay) {
            if (!Same(screenNow, screen) ||
                !Same(canvas.referenceResolution.Get(), referenceResolution) ||
                !Same(canvas.matchWidthOrHeight.Get(), matchWidthOrHeight) ||
                canvas.scaleWithScreenSize != scaleWithScreenSize ||
                !Same(canvas.ScaleFactor(), scale)) {
                return false;
            }
            if (rect != nullptr &&
                (!Same(rect->SizeDelta(), size) || !Same(rect->AnchoredPosition(), kNoOffset) ||
                 !Same(rect->Pivot(), kMiddle))) {
                return false;
            }
        }
        return rect == nullptr || !rect->LayoutDirty();
    }

    /// Notes what a root canvas's fit read and left.
    void NoteFit(const Canvas& canvas, glm::ivec2 screenNow) {
        fitted = true;
        screen = screenNow;
        renderMode = canvas.renderMode;
        referenceResolution = canvas.referenceResolution;
        matchWidthOrHeight = canvas.matchWidthOrHeight;
        scaleWithScreenSize = canvas.scaleWithScreenSize;
        scale = canvas.ScaleFactor();
        // As the fit computes it.
        size = glm::vec2(std::max(1, screenNow.x), std::max(1, screenNow.y)) / scale;
    }

    /// Whether a nested canvas already has its root's settings and the screen.
    static bool NestedHolds(const Canvas& canvas, const Canvas& root, glm::ivec2 screenNow) {
        return Same(canvas.ScreenSize(), screenNow) && canvas.renderMode == root.renderMode &&
               Same(canvas.worldUnitsPerUnit.Get(), root.worldUnitsPerUnit.Get()) &&
               Same(canvas.referenceResolution.Get(), root.referenceResolution.Get());
    }

private:
    // Equal bit for bit, which implies equal as the layout compares them; the reverse fails
    // only for a zero's sign or a NaN, where the layout is then merely run again.
    template <class T>
    static bool Same(const T& a, const T& b) {
        static_assert(sizeof(T) == 4 || sizeof(T) == 8);
        using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
        return std::bit_cast<Bits>(a) == std::bit_cast<Bits>(b);
    }
    static constexpr glm::vec2 kNoOffset{0.0f, 0.0f};
    static constexpr glm::vec2 kMiddle{0.5f, 0.5f};
};

}  // namespace Engine
