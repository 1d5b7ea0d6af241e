/*
 * Wires a window, input, the UI and the renderer into one world's frame loop. The callback
 * installed with the UI system pumps the window's events, passes on the screen size and forwards a
 * quit to the world, while the renderer draws the world with the UI laid over it. The remaining
 * methods hand screenshot and frame requests to the renderer.
 */
#include "app/DisplayStack.h"

#include "engine/core/World.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/input/Input.h"
#include "engine/ui/input/SdlInputSource.h"

namespace Quarn::Main {

DisplayStack::DisplayStack(Engine::World& world, bool headless,
                           const std::filesystem::path& dataFolder)
    : backend_(std::make_unique<Engine::SdlBackend>(
          Engine::SdlBackend::Options{"Quarn", 540, 960, headless})),
      sprites_(std::make_unique<Engine::SpriteLibrary>(dataFolder / "sprites")),
      fonts_(std::make_unique<Engine::FontLibrary>()),
      input_(std::make_unique<Engine::Input>()),
      ui_(std::make_unique<Engine::UiSystem>(world, *input_, *fonts_, *sprites_)),
      renderer_(std::make_unique<Engine::Renderer>(world, *backend_, *sprites_, *fonts_)),
      inputSource_(std::make_unique<Engine::SdlInputSource>(backend_->Window())) {
    // The renderer's size changes only with an event of the window: read again after one.
    ui_->Install([this, &world, outputSize = backend_->OutputSize()](Engine::Input& in) mutable {
        // The pump works with the size known before this call's events; a resize found among them
        // reaches the UI below, through the reread size.
        inputSource_->Pump(in, outputSize);
        if (inputSource_->WindowChanged()) {
            outputSize = backend_->OutputSize();
        }
        ui_->SetScreenSize(outputSize);
        if (in.QuitRequested()) {
            world.RequestQuit();
        }
    });
    ui_->SetCamera(&renderer_->Camera());
    // Both callbacks hold a plain pointer to the UI, which stays valid because ui_ is declared
    // before renderer_ and so is destroyed after it.
    renderer_->AddOverlay([ui = ui_.get()](Engine::RenderBackend& target) { ui->Draw(target); },
                          [ui = ui_.get()] { ui->UpdateLayout(); });
    if (headless) {
        // Nobody watches a headless frame: draw only the screenshots (and frames asked for).
        renderer_->SetDrawMode(Engine::Renderer::DrawMode::OnRequest);
    }
    renderer_->Install();
}

// Defaulted here, where the engine types are complete: the header only forward-declares them, and
// unique_ptr cannot delete an incomplete type.
DisplayStack::~DisplayStack() = default;

void DisplayStack::RequestScreenshot(std::filesystem::path path) {
    renderer_->RequestScreenshot(std::move(path));
}

void DisplayStack::WaitForScreenshots() {
    renderer_->WaitForScreenshots();
}

void DisplayStack::RequestFrame() {
    renderer_->RequestFrame();
}

std::uint64_t DisplayStack::FramesDrawn() const {
    return renderer_->FramesDrawn();
}

bool DisplayStack::DrawsNextFrame() const {
    return renderer_->DrawsNextStep();
}

}  // namespace Quarn::Main
