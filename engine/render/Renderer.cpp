/*
 * Runs a world's render step, which either draws a whole frame or only does the bookkeeping of a
 * skipped one. Registered shapes submit to the draw list, which is drawn from the front camera,
 * and overlays follow on top. A screenshot request waits for the next drawn frame, whose pixels go
 * to the ScreenshotWriter. Install hooks Step into the world, while RenderFrame also works without
 * it.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/ScreenshotWriter.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteLibrary.h"

namespace Engine {

Renderer::Renderer(World& world, RenderBackend& backend, SpriteLibrary& sprites, FontLibrary& fonts)
    : worldRef_(world),
      backend_(backend),
      sprites_(sprites),
      fonts_(fonts),
      shots_(std::make_unique<ScreenshotWriter>()) {
    worldRef_.Systems().Install<Renderer>(*this);
    sprites_.SetBackend(&backend_);
    fonts_.SetBackend(&backend_);
    camera_.viewport = backend_.OutputSize();
}

Renderer::~Renderer() {
    shapes_.Clear();
    cameras_.Clear();
    // The step's lambda captures this, so it must leave the world before the renderer is gone; 0
    // means it was never installed.
    if (stepId_ != 0) {
        worldRef_.RemoveStep(stepId_);
    }
    worldRef_.Systems().Remove<Renderer>(*this);
}

Renderer* Renderer::For(const World& world) {
    return world.Systems().Find<Renderer>();
}

void Renderer::Install() {
    if (stepId_ == 0) {
        stepId_ = worldRef_.AddRenderStep([this](float) { Step(); });
    }
}

void Renderer::AddOverlay(std::function<void(RenderBackend&)> draw, std::function<void()> update) {
    overlays_.push_back(Overlay{std::move(draw), std::move(update)});
}

void Renderer::RequestScreenshot(std::filesystem::path path) {
    // A second request before the next drawn frame replaces the first path. The old outcome is
    // dropped so that it cannot pass for the new one.
    screenshot_ = std::move(path);
    lastSaved_.reset();
    lastHandedOver_ = false;
}

void Renderer::WaitForScreenshots() {
    shots_->Wait();
}

std::optional<bool> Renderer::LastScreenshotSaved() const {
    if (screenshot_) {
        return std::nullopt;
    }
    // A frame handed to the writer gets its answer there, which blocks until the queue is done.
    // Otherwise this is false after a failed read, or nullopt when nothing was requested.
    return lastHandedOver_ ? shots_->Wait() : lastSaved_;
}

void Renderer::Register(ShapeRenderer& shape) {
    shapes_.Add(shape, shape.rendererPosition_);
}
void Renderer::Unregister(ShapeRenderer& shape) {
    shapes_.Remove(shape.rendererPosition_);
}
void Renderer::Register(CameraComponent& camera) {
    cameras_.Add(camera, camera.rendererPosition_);
}
void Renderer::Unregister(CameraComponent& camera) {
    cameras_.Remove(camera.rendererPosition_);
}

void Renderer::Step() {
    if (mode_ == DrawMode::EveryFrame || frameRequested_ || screenshot_) {
        RenderFrame();
        return;
    }
    FollowCamera();
    world_.Clear();  // what effects added for this frame is not kept for the next
    for (const Overlay& overlay : overlays_) {
        if (overlay.update) {
            overlay.update();
        }
    }
}

void Renderer::FollowCamera() {
    camera_.viewport = backend_.OutputSize();
    // With no camera registered, the pose and lens stay as last set through Camera(), and only the
    // viewport is refreshed.
    if (const CameraComponent* front = cameras_.Front()) {
        const CameraComponent& c = *front;
        camera_.position = c.GetTransform().Position();
        camera_.rotation = c.GetTransform().Rotation();
        camera_.fieldOfViewDegrees = c.fieldOfViewDegrees;
        camera_.nearPlane = c.nearPlane;
        camera_.farPlane = c.farPlane;
    }
}

void Renderer::RenderFrame() {
    // Cleared before drawing, so a RequestFrame made by a shape or overlay during this frame
    // counts for the next one.
    frameRequested_ = false;
    ++framesDrawn_;
    // Another Renderer built on the same libraries would have pointed them at its own back end.
    sprites_.SetBackend(&backend_);
    fonts_.SetBackend(&backend_);
    FollowCamera();
    backend_.BeginFrame(clear_);
    shapes_.ForEach([this](const ShapeRenderer& shape) { shape.Submit(world_); });
    world_.Draw(camera_, backend_, &sprites_);
    for (const Overlay& overlay : overlays_) {
        overlay.draw(backend_);
    }
    if (screenshot_) {
        SaveScreenshot();
    }
    backend_.EndFrame();
}

void Renderer::SaveScreenshot() {
    // Only the copy is made here; the encoding, many times the cost of a simulated frame,
    // happens on the writer's thread.
    if (std::optional<PixelImage> pixels = backend_.ReadPixels()) {
        shots_->Submit(std::move(*pixels), std::move(*screenshot_));
        lastHandedOver_ = true;
    } else {
        Log::Error("render: screenshot {} not saved: this back end keeps no pixels",
                   screenshot_->string());
        lastSaved_ = false;
    }
    // Moving the path out leaves the optional engaged. Without this reset, Step would draw every
    // frame and LastScreenshotSaved would stay nullopt.
    screenshot_.reset();
}

}  // namespace Engine
