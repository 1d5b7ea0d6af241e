// The parts of the engine demo scene that other layers contribute.
#pragma once

namespace Engine {
class Scene;
class World;
}  // namespace Engine

namespace Quarn::Demo {

/// Adds the demo's user interface (canvas, texts, buttons) to the demo scene.
void AddDemoUi(Engine::World& world, Engine::Scene& scene);
/// Adds the demo's moving bodies (physics, triggers) to the demo scene.
void AddDemoMotion(Engine::World& world, Engine::Scene& scene);

}  // namespace Quarn::Demo
