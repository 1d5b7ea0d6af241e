// Quarn::Demo::DemoScene: the engine's demo scene, shown by `quarn` before the game exists.
#pragma once

#include <string>

namespace Engine {
class World;
}

namespace Quarn::Demo {

/// Registers the scene "Demo" with a world: a spinning object, a pulsing tween, a heartbeat
/// task on scaled time and a clock task on unscaled time, plus the UI and motion parts of
/// DemoParts.h. Summary() describes what it did, for the headless run's last line.
class DemoScene {
public:
    /// The scene's registered name.
    static constexpr const char* kName = "Demo";

    /// Registers the builder of "Demo" with the world's scene manager.
    static void Register(Engine::World& world);
    /// One line about the running demo (heartbeats, spinner angle, objects), or a note that it
    /// is not loaded.
    static std::string Summary(Engine::World& world);
};

}  // namespace Quarn::Demo
