// Engine::Renderer: draws one world's frame: the world from its camera, then overlays.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "engine/render/PerspectiveCamera.h"
#include "engine/render/WorldDrawList.h"

namespace Engine {

class CameraComponent;
class FontLibrary;
class RenderBackend;
class ShapeRenderer;
class SpriteLibrary;
class World;

/// The render step of a world. Each frame it clears the back end, lets every enabled shape
/// component add itself to the world draw list, draws that list from the camera (taken from
/// the first enabled CameraComponent when there is one) far to near, then the overlays (the
/// UI) on top, reads the pixels for a requested screenshot before presenting, and presents.
/// Components and effects find it through For(world). Effects draw by adding to WorldDraw()
/// during the frame; nothing else is needed.
class Renderer {
public:
    Renderer(World& world, RenderBackend& backend, SpriteLibrary& sprites, FontLibrary& fonts);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// The renderer of a world (its Renderer slot, filled while one lives), or nullptr.
    static Renderer* For(const World& world);

    /// Adds the render step to the world (once).
    void Install();
    /// Draws one frame now (what the render step does).
    void RenderFrame();

    /// The camera the world is drawn from (overwritten by a CameraComponent each frame).
    PerspectiveCamera& Camera() { return camera_; }
    /// This frame's world draw list.
    WorldDrawList& WorldDraw() { return world_; }
    /// Adds a drawing pass run after the world (the UI); passes run in the order added.
    void AddOverlay(std::function<void(RenderBackend&)> overlay);
    void SetClearColor(const Color& color) { clear_ = color; }
    RenderBackend& Backend() const { return backend_; }
    SpriteLibrary& Sprites() const { return sprites_; }

    /// Saves the next frame as a PNG (before it is presented); see LastScreenshotSaved.
    void RequestScreenshot(std::filesystem::path path);
    /// Whether the last requested screenshot was written (nullopt while one is pending).
    std::optional<bool> LastScreenshotSaved() const { return lastSaved_; }

    /// Called by the components.
    void Register(ShapeRenderer& shape);
    void Unregister(ShapeRenderer& shape);
    void Register(CameraComponent& camera);
    void Unregister(CameraComponent& camera);

private:
    World& worldRef_;
    RenderBackend& backend_;
    SpriteLibrary& sprites_;
    FontLibrary& fonts_;
    PerspectiveCamera camera_;
    WorldDrawList world_;
    Color clear_ = Color::FromBytes(24, 28, 36);
    std::vector<std::function<void(RenderBackend&)>> overlays_;
    std::vector<ShapeRenderer*> shapes_;
    std::vector<CameraComponent*> cameras_;
    std::optional<std::filesystem::path> screenshot_;
    std::optional<bool> lastSaved_;
    uint64_t stepId_ = 0;
};

}  // namespace Engine
