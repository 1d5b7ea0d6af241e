// Engine::UiSystem: layout, pointer routing and drawing for every canvas of one world.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/mat3x3.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/ui/Rect.h"

namespace Engine {

class Canvas;
class Component;
class FontLibrary;
class Graphic;
class Input;
class InputField;
class PerspectiveCamera;
class RectTransform;
class SceneObject;
class Selectable;
class SpriteLibrary;
class World;
struct InputEvent;

/// The UI's frame work for one world. Canvases register themselves here when enabled (found
/// through For(world), so components need no global). Each frame it:
/// 1. fits root overlay canvases to the screen and rebuilds dirty layouts (UpdateLayout): once
///    a frame, at the render step (drawn or not); the input step lays out again only when
///    something may have changed the layout since (a rect marked, a UI component made or
///    destroyed, a parent changed, a canvas enabled or disabled, the screen resized),
/// 2. routes the frame's pointer events to the topmost raycast target under each pointer,
///    honouring canvas groups (blocksRaycasts), rect masks and raycast filters; down, up,
///    click (release over the pressed target without a drag), begin-drag/drag/end-drag go to
///    the nearest handler on the hit object or above it (ProcessInput), and typed text and
///    editing keys to the focused input field,
/// 3. draws the canvases over the world, lower sorting orders first (Draw).
/// Tests drive it with the same Input events the SDL source produces.
class UiSystem {
public:
    UiSystem(World& world, Input& input, FontLibrary& fonts, SpriteLibrary& sprites);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The UI system of a world (its UiSystem slot, filled while one is constructed for it),
    /// or nullptr.
    static UiSystem* For(const World& world);
    /// The fonts a component measures with: its world's, or a shared fallback library.
    static FontLibrary& FontsFor(const Component& component);
    /// The sprites a component's world uses, or nullptr.
    static SpriteLibrary* SpritesFor(const Component& component);

    /// Adds the world's input step: pump (the SDL source, when given) queues events, then
    /// Input::BeginFrame applies them and ProcessInput routes them; the application's pause
    /// and focus changes among them go to the world's OnApplicationPause and
    /// OnApplicationFocus hooks, in the order they came. Call once.
    void Install(std::function<void(Input&)> pump = {});

    /// The camera world-space canvases are seen through (nullptr: they are not drawn or hit).
    void SetCamera(const PerspectiveCamera* camera) { camera_ = camera; }
    const PerspectiveCamera* Camera() const { return camera_; }
    /// The screen size in pixels that overlay canvases fit.
    void SetScreenSize(glm::ivec2 size) {
        layoutAsked_ = layoutAsked_ || size != screen_;
        screen_ = size;
    }
    glm::ivec2 ScreenSize() const { return screen_; }

    /// Fits canvases and rebuilds dirty layouts (also done by Draw).
    void UpdateLayout();
    /// UpdateLayout when something may have changed the layout since the last one; either
    /// way the next hit test or draw reads the UI afresh.
    void UpdateLayoutIfAsked();
    /// Routes the events of the input's current frame (call after Input::BeginFrame), laid
    /// out first when asked (UpdateLayoutIfAsked).
    void ProcessInput();
    /// Draws every canvas.
    void Draw(RenderBackend& backend);

    /// The object of the topmost raycast target at a screen point (y up), or nullptr. Each
    /// sorting canvas's raycast targets are kept from one hit test to the next while nothing
    /// their walk read has changed (see HitWalkInputs), so a hand asking every few frames
    /// walks only the canvases that changed.
    SceneObject* Raycast(glm::vec2 screenPoint);
    /// Raycast for a hand about to press at a screen point between frames: the answer is kept
    /// for a press at exactly this point in the next frame's input step, which takes it instead
    /// of testing again while nothing that could change it has happened since (a layout, a rect
    /// marked, a UI component made or destroyed, a parent changed, the screen or camera changed,
    /// an earlier event of that step handled, the object gone). A change made between the call
    /// and that frame that marks none of these (a raycast flag or a group's field set by hand)
    /// would not be seen: call it last before the frame, as a scripted hand does.
    SceneObject* RaycastBeforePress(glm::vec2 screenPoint);
    /// Every raycast target's object at a screen point, topmost first.
    std::vector<SceneObject*> RaycastAll(glm::vec2 screenPoint);
    /// Whether a screen point is over any raycast target.
    bool IsPointerOverUi(glm::vec2 screenPoint) { return Raycast(screenPoint) != nullptr; }
    /// Converts a screen point (y up) to a rect's local space through its canvas; nullopt when
    /// the point does not reach the rect's plane (world canvas seen edge-on, no camera).
    std::optional<glm::vec2> ScreenToLocal(const RectTransform& rect, glm::vec2 screenPoint) const;
    /// The screen point (y up) of a rect-local point.
    std::optional<glm::vec2> LocalToScreen(const RectTransform& rect, glm::vec2 local) const;

    /// The input field receiving typed text, or nullptr.
    InputField* FocusedField() const;
    /// Gives (or with nullptr removes) keyboard focus.
    void Focus(InputField* field);

    /// The enabled canvases, in the order they were enabled: everything drawn or hit lies under
    /// one of them.
    const std::vector<Canvas*>& Canvases() const { return canvases_; }
    /// Changes whenever a canvas registers or unregisters (is enabled, disabled or destroyed),
    /// so that what keeps an answer drawn from the canvases can tell the list changed.
    uint64_t CanvasesRevision() const { return canvasesRevision_; }
    /// Called by canvases.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

    FontLibrary& Fonts() const { return fonts_; }
    SpriteLibrary& Sprites() const { return sprites_; }
    Input& GetInput() const { return input_; }
    /// Number of drawable entries of the current layout (for benchmarks).
    size_t EntryCount();

private:
    struct Entry;
    struct CanvasDraw;
    struct PointerTrack;

    struct GraphicSeen;
    struct ListSink;
    struct HitSink;
    struct TargetSink;
    struct KeptTargets;
    struct KeptWalks;

    /// The canvases that sort on their own, lower orders first, into out (its storage kept).
    void SortedCanvases(std::vector<Canvas*>& out) const;
    void Gather();
    template <class Sink>
    void WalkCanvas(Canvas& canvas, Sink& sink);
    template <class Sink>
    void WalkRect(RectTransform& rt, const Rect& rect, const Canvas& canvas, Sink& sink,
                  const glm::mat3& toCanvas, float alpha, bool blocks,
                  const std::optional<PixelRect>& clip, bool isStart);
    SceneObject* RaycastByWalk(glm::vec2 screenPoint);
    /// RaycastByWalk with each canvas's raycast targets kept while nothing its walk read has
    /// changed (see HitWalkInputs).
    SceneObject* RaycastByKeptWalks(glm::vec2 screenPoint);
    bool SortingHolds(KeptWalks& walks) const;
    void MatchKeptWalks(KeptWalks& walks);
    void WalkForTargets(Canvas& canvas, KeptTargets& kept);
    /// Whether a walk of the canvas could meet a raycast target: false lets a hit test pass a
    /// canvas of labels without mapping every rect.
    bool MayHoldTarget(const Canvas& canvas) const;
    bool MayHoldTarget(const RectTransform& rt, bool isStart) const;
    bool HitEntry(const CanvasDraw& canvas, const Entry& entry, glm::vec2 screenPoint,
                  glm::vec2 canvasPoint) const;
    void EnsureGathered();
    std::optional<glm::vec2> ScreenToCanvas(const Canvas& canvas, glm::vec2 screenPoint) const;
    void HandlePointer(const InputEvent& event);
    void HandleKeys();

    World& world_;
    Input& input_;
    FontLibrary& fonts_;
    SpriteLibrary& sprites_;
    const PerspectiveCamera* camera_ = nullptr;
    glm::ivec2 screen_{1080, 1920};
    std::vector<Canvas*> canvases_;
    uint64_t canvasesRevision_ = 0;
    std::vector<CanvasDraw> draws_;
    // Kept between frames so that a hit test or a gather allocates nothing once warm; a hit test
    // run from inside another (a raycast filter asking) takes lists of its own.
    std::vector<Canvas*> gatherSorting_;
    std::vector<Canvas*> walkSorting_;
    std::unique_ptr<CanvasDraw> walkCandidates_;
    std::unique_ptr<KeptWalks> keptWalks_;
    bool walking_ = false;
    std::vector<PointerTrack> pointers_;
    struct FocusState;
    std::unique_ptr<FocusState> focus_;
    struct KeptHit;
    std::unique_ptr<KeptHit> kept_;
    struct LayoutRecords;
    std::unique_ptr<LayoutRecords> layoutRecords_;
    /// The kept answer of RaycastBeforePress for a press at this point, if it still holds.
    bool KeptHitHolds(glm::vec2 screenPoint) const;
    uint64_t stepId_ = 0;
    uint64_t gatheredGeneration_ = 0;
    bool gatherStale_ = true;        // a layout ran since the draw list was gathered
    bool walkedSinceStale_ = false;  // a hit test since then walked the canvases instead
    // What the last layout saw of the changes that ask for another (see UpdateLayoutIfAsked).
    bool layoutAsked_ = true;
    uint64_t laidOutMarks_ = 0;
    uint64_t laidOutGeneration_ = 0;
    uint64_t laidOutParenting_ = 0;
};

}  // namespace Engine
