// The quarn executable: parses the command line and runs the engine demo scene.
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "content/demo/DemoScene.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WallClockDriver.h"
#include "engine/core/World.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/services/PlayerDataFolder.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/input/Input.h"
#include "engine/ui/input/SdlInputSource.h"

namespace {

Engine::World* g_world = nullptr;

void RequestQuit(int) {
    if (g_world != nullptr) {
        g_world->RequestQuit();
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"quarn"};
    bool headless = false;
    int frames = 600;
    cli.add_flag("--headless", headless, "Run without a display");
    cli.add_option("--frames", frames, "Frames to run headless before exiting")
        ->check(CLI::PositiveNumber);
    CLI11_PARSE(cli, argc, argv);

    Engine::World world;
    g_world = &world;
    std::signal(SIGINT, RequestQuit);
    std::signal(SIGTERM, RequestQuit);

    // Drawing and input: a window, or headless the offscreen driver with the software renderer.
    Engine::SdlBackend backend(Engine::SdlBackend::Options{"Quarn", 540, 960, headless});
    const char* dataDir = std::getenv("QUARN_DATA_DIR");
    Engine::SpriteLibrary sprites(std::filesystem::path(dataDir != nullptr && *dataDir != '\0'
                                                            ? dataDir
                                                            : QUARN_SOURCE_DIR "/data") /
                                  "sprites");
    Engine::FontLibrary fonts;
    Engine::Input input;
    Engine::UiSystem ui(world, input, fonts, sprites);
    Engine::Renderer renderer(world, backend, sprites, fonts);
    Engine::SdlInputSource sdlInput(backend.Window());
    ui.Install([&](Engine::Input& in) {
        sdlInput.Pump(in, backend.OutputSize());
        ui.SetScreenSize(backend.OutputSize());
        if (in.QuitRequested()) {
            world.RequestQuit();
        }
    });
    ui.SetCamera(&renderer.Camera());
    renderer.AddOverlay([&ui](Engine::RenderBackend& target) { ui.Draw(target); });
    renderer.Install();

    Quarn::Demo::DemoScene::Register(world);
    if (!world.GetSceneManager().LoadScene(Quarn::Demo::DemoScene::kName)) {
        return 1;
    }

    if (headless) {
        Engine::HeadlessDriver driver(world, 1.0f / 60.0f);
        driver.RunFrames(frames > 1 ? frames - 1 : 0);
        const auto shot =
            Engine::PlayerDataFolder::FromEnvironment().Path() / "screenshots" / "demo.png";
        renderer.RequestScreenshot(shot);
        driver.RunFrames(1);
        world.SendApplicationQuit();
    } else {
        Engine::WallClockDriver driver(world);
        driver.Run();
    }
    std::printf("quarn: %s demo: %s\n", headless ? "headless" : "windowed",
                Quarn::Demo::DemoScene::Summary(world).c_str());
    g_world = nullptr;
    return 0;
}
