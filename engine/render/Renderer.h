// Engine::Renderer: draws one world's frame: the world from its camera, then overlays.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/OrderedRegistry.h"
#include "engine/render/PerspectiveCamera.h"
#include "engine/render/WorldDrawList.h"

namespace Engine {

class CameraComponent;
class FontLibrary;
class RenderBackend;
class ScreenshotWriter;
class ShapeRenderer;
class SpriteLibrary;
class World;

/// The render step of a world. Each frame it clears the back end, lets every enabled shape
/// component add itself to the world draw list, draws that list from the camera (taken from
/// the first enabled CameraComponent when there is one) far to near, then the overlays (the
/// UI) on top, reads the pixels for a requested screenshot before presenting, and presents.
/// Components and effects find it through For(world). Effects draw by adding to WorldDraw()
/// during the frame; nothing else is needed.
///
/// A window draws every frame. A headless game draws only the frames someone looks at (a
/// screenshot, a frame asked for with RequestFrame): rasterising the rest in software would
/// cost several times the simulation and show nobody anything. A frame that is not drawn
/// still does the pass's bookkeeping, so that what the game and tests read stays current
/// and the simulation is the same whether frames are drawn or not: the camera follows its
/// component, the world draw list is emptied, and each overlay's update part (the UI's
/// layout) runs.
class Renderer {
public:
    /// Which frames the render step draws.
    enum class DrawMode {
        EveryFrame,  ///< every frame (a window; the default)
        OnRequest,   ///< only frames asked for by RequestFrame or RequestScreenshot
    };

    Renderer(World& world, RenderBackend& backend, SpriteLibrary& sprites, FontLibrary& fonts);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// The renderer of a world (its Renderer slot, filled while one lives), or nullptr.
    static Renderer* For(const World& world);

    /// Adds the render step to the world (once).
    void Install();
    /// Draws one frame now, whatever the draw mode (what the render step does when it draws).
    void RenderFrame();

    /// Chooses which frames the render step draws; see DrawMode.
    void SetDrawMode(DrawMode mode) { mode_ = mode; }
    DrawMode GetDrawMode() const { return mode_; }
    /// Has the render step draw the next frame also in DrawMode::OnRequest.
    void RequestFrame() { frameRequested_ = true; }
    /// Whether the next render step draws, as things stand (a frame may still ask for it).
    bool DrawsNextStep() const {
        return mode_ == DrawMode::EveryFrame || frameRequested_ || screenshot_.has_value();
    }
    /// Frames drawn so far (by the render step or RenderFrame).
    uint64_t FramesDrawn() const { return framesDrawn_; }

    /// The camera the world is drawn from (overwritten by a CameraComponent each frame).
    PerspectiveCamera& Camera() { return camera_; }
    /// This frame's world draw list.
    WorldDrawList& WorldDraw() { return world_; }
    /// Adds a drawing pass run after the world (the UI); passes run in the order added.
    /// `update`, when given, is the part of the pass that frames which are not drawn still
    /// need (the UI's layout); a drawn frame runs only `draw`, which is expected to include it.
    void AddOverlay(std::function<void(RenderBackend&)> draw, std::function<void()> update = {});
    void SetClearColor(const Color& color) { clear_ = color; }
    RenderBackend& Backend() const { return backend_; }
    SpriteLibrary& Sprites() const { return sprites_; }

    /// Saves the next frame as a PNG (its pixels read before it is presented, the file written
    /// by the screenshot thread); see WaitForScreenshots and LastScreenshotSaved.
    void RequestScreenshot(std::filesystem::path path);
    /// Blocks until every screenshot of a drawn frame is on disk (or has failed).
    void WaitForScreenshots();
    /// Whether the last requested screenshot was written: waits for it when its frame has been
    /// drawn; nullopt while its frame is still to come, or when none was asked for.
    std::optional<bool> LastScreenshotSaved() const;

    /// Called by the components.
    void Register(ShapeRenderer& shape);
    void Unregister(ShapeRenderer& shape);
    void Register(CameraComponent& camera);
    void Unregister(CameraComponent& camera);

private:
    struct Overlay {
        std::function<void(RenderBackend&)> draw;
        std::function<void()> update;
    };

    // The render step: draws the frame, or only keeps up what a frame not drawn must.
    void Step();
    void FollowCamera();
    void SaveScreenshot();

    World& worldRef_;
    RenderBackend& backend_;
    SpriteLibrary& sprites_;
    FontLibrary& fonts_;
    PerspectiveCamera camera_;
    WorldDrawList world_;
    Color clear_ = Color::FromBytes(24, 28, 36);
    std::vector<Overlay> overlays_;
    // In the order they were enabled: the draw list keeps submission order among equals.
    OrderedRegistry<ShapeRenderer> shapes_;
    OrderedRegistry<CameraComponent> cameras_;
    std::optional<std::filesystem::path> screenshot_;
    std::unique_ptr<ScreenshotWriter> shots_;
    // The outcome of the last screenshot that never reached the writer (no pixels to read).
    std::optional<bool> lastSaved_;
    bool lastHandedOver_ = false;
    uint64_t stepId_ = 0;
    DrawMode mode_ = DrawMode::EveryFrame;
    bool frameRequested_ = false;
    uint64_t framesDrawn_ = 0;
};

}  // namespace Engine
