// DisplayStack: what puts one world on a screen and takes the player's input.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

namespace Engine {
class FontLibrary;
class Input;
class Renderer;
class SdlBackend;
class SdlInputSource;
class SpriteLibrary;
class UiSystem;
class World;
}  // namespace Engine

namespace Quarn::Main {

/// The window (or, headless, the offscreen surface with the software renderer), sprites, fonts,
/// input, the UI system and the renderer of one world, wired into its frame loop. The game and
/// the engine demo share it so that both look and click the same. Create it before the first
/// scene builds UI: canvases register with the UI system when they are enabled. Headless, only
/// the frames asked for are drawn (a screenshot, RequestFrame); the others still lay out the UI.
class DisplayStack {
public:
    DisplayStack(Engine::World& world, bool headless, const std::filesystem::path& dataFolder);
    ~DisplayStack();
    DisplayStack(const DisplayStack&) = delete;
    DisplayStack& operator=(const DisplayStack&) = delete;

    /// Draws the next frame and writes a PNG of it to the path (off the frame, in order).
    void RequestScreenshot(std::filesystem::path path);
    /// Blocks until every screenshot of a drawn frame is on disk: call it before reading one.
    void WaitForScreenshots();
    /// Draws the next frame (a window draws every frame anyway).
    void RequestFrame();
    /// Frames drawn so far.
    std::uint64_t FramesDrawn() const;
    /// Whether the next frame is drawn, as things stand (a screenshot or frame asked for).
    bool DrawsNextFrame() const;
    /// The player's input, as the UI system reads it.
    Engine::Input& GetInput() { return *input_; }
    /// The window (offscreen when headless) that the input source reads events for.
    Engine::SdlBackend& Backend() { return *backend_; }

private:
    std::unique_ptr<Engine::SdlBackend> backend_;
    std::unique_ptr<Engine::SpriteLibrary> sprites_;
    std::unique_ptr<Engine::FontLibrary> fonts_;
    std::unique_ptr<Engine::Input> input_;
    std::unique_ptr<Engine::UiSystem> ui_;
    std::unique_ptr<Engine::Renderer> renderer_;
    std::unique_ptr<Engine::SdlInputSource> inputSource_;
};

}  // namespace Quarn::Main
