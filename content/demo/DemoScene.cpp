/*
 * Builds a small scene that exercises updates, tasks and tweens, and reports afterwards what ran.
 * Register stores a builder under the scene's name; when the scene manager runs it, BuildDemo
 * creates the root and the spinner, then calls the UI and motion builders, which add root objects
 * of their own. From then on the components keep their own counters, and Summary finds them
 * through the world and formats them with the scene's object count. Register has to come before
 * the scene is loaded, while Summary may be called at any time.
 */
#include "content/demo/DemoScene.h"

#include <fmt/format.h>

#include "content/demo/DemoParts.h"
#include "engine/async/Awaitables.h"
#include "engine/async/Tweens.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Quarn::Demo {
namespace {

/// Turns its object about the up axis at a steady rate of game time.
class Spinner : public Engine::Component {
public:
    explicit Spinner(float degreesPerSecond) : degreesPerSecond_(degreesPerSecond) {}
    void OnUpdate() override {
        const float delta = GetWorld().GetTime().deltaTime;
        GetTransform().Rotate(glm::vec3(0, 1, 0), degreesPerSecond_ * delta);
        // The total is not wrapped at 360, so ten seconds at 90 degrees per second reads as 900 in
        // the summary.
        turned_ += degreesPerSecond_ * delta;
    }
    float Turned() const { return turned_; }

private:
    float degreesPerSecond_;
    float turned_ = 0.0f;
};

/// Counts heartbeats (one per game second) and real seconds with two tasks tied to its
/// object's lifetime.
class DemoDirector : public Engine::Component {
public:
    void OnStart() override {
        // Both tasks loop without end, so the destroy token is what stops them. Detach lets them
        // run on without anyone holding the task.
        Heartbeat(DestroyToken()).Detach();
        WallClock(DestroyToken()).Detach();
        // Half a second up to 1.25 and half a second back, repeated endlessly. The spinner is a
        // child of this object and pulses with it; the UI and the motion part have separate roots
        // and don't.
        Engine::Tweens::Scale(GetTransform(), 1.25f, 0.5f)
            .SetEase(Engine::Ease::InOutSine)
            .SetLoops(-1, Engine::LoopType::Yoyo);
    }
    int Beats() const { return beats_; }
    int Seconds() const { return seconds_; }

private:
    Engine::Task<void> Heartbeat(Engine::CancellationToken token) {
        for (;;) {
            // Scaled against unscaled time is the whole difference between the two loops: at half
            // speed, ten real seconds give about 5 beats and 10 seconds. Each counter goes up
            // after its wait, so both read 0 during the first second.
            co_await Engine::Delay(1.0f, Engine::TimeMode::Scaled, token);
            ++beats_;
        }
    }
    Engine::Task<void> WallClock(Engine::CancellationToken token) {
        for (;;) {
            co_await Engine::Delay(1.0f, Engine::TimeMode::Unscaled, token);
            ++seconds_;
        }
    }

    int beats_ = 0;
    int seconds_ = 0;
};

void BuildDemo(Engine::World& world, Engine::Scene& scene) {
    Engine::SceneObject& root = scene.CreateObject("DemoRoot");
    root.AddComponent<DemoDirector>();
    Engine::SceneObject& spinner = scene.CreateObject("Spinner", &root);
    spinner.GetTransform().SetLocalPosition(glm::vec3(0, 1, 0));
    spinner.AddComponent<Spinner>(90.0f);
    AddDemoUi(world, scene);
    AddDemoMotion(world, scene);
}

// Counts the object itself plus everything below it: a leaf gives 1, and DemoRoot with its one
// child Spinner gives 2.
int CountObjects(const Engine::SceneObject& object) {
    int count = 1;
    for (const Engine::SceneObject* child : object.Children()) {
        count += CountObjects(*child);
    }
    return count;
}

}  // namespace

void DemoScene::Register(Engine::World& world) {
    // The builder keeps this pointer and uses it when the scene is built, so the world must
    // outlive the registration.
    Engine::World* w = &world;
    world.GetSceneManager().RegisterScene(kName,
                                          [w](Engine::Scene& scene) { BuildDemo(*w, scene); });
}

std::string DemoScene::Summary(Engine::World& world) {
    Engine::Scene* scene = world.GetSceneManager().GetSceneByName(kName);
    if (scene == nullptr) {
        return "demo scene not loaded";
    }
    int objects = 0;
    for (const Engine::SceneObject* root : scene->RootObjects()) {
        objects += CountObjects(*root);
    }
    // Either search can come back empty, for example when the object is inactive; the line then
    // shows zeros for that part instead of failing.
    const auto* director = world.FindFirstActive<DemoDirector>();
    const auto* spinner = world.FindFirstActive<Spinner>();
    return fmt::format(
        "{} frames, {:.2f} s game time, {} heartbeats, {} real seconds, spinner "
        "turned {:.0f} degrees, {} objects in \"{}\"",
        world.GetTime().frameCount, world.GetTime().time,
        director != nullptr ? director->Beats() : 0, director != nullptr ? director->Seconds() : 0,
        spinner != nullptr ? spinner->Turned() : 0.0f, objects, scene->Name());
}

}  // namespace Quarn::Demo
