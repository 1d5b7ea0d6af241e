// The demo's moving part: runners on kinematic bodies pass through trigger gates along the
// lane; a gate flashes, sparks and beeps on entry; a bobbing marker is driven by an animator
// whose parameters follow the gates.
#include <string>

#include "content/demo/DemoParts.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/anim/Animator.h"
#include "engine/render/fx/Effect.h"
#include "engine/render/fx/EffectPool.h"
#include "engine/render/fx/LineRenderer.h"
#include "engine/render/fx/ParticleSystem.h"
#include "engine/render/fx/TrailRenderer.h"

namespace Quarn::Demo {
namespace {

// This is both the far end of the lane on z and the distance a runner is moved back, so the lane
// has to begin at z = 0. The edge lines run from 0 to this same value.
constexpr float kLaneEnd = 20.0f;
constexpr const char* kSpark = "demo/spark";

/// Sends its body back to the start of the lane once it has run past the end.
class LaneLooper : public Engine::Component {
public:
    void OnFixedUpdate() override {
        Engine::Transform& t = GetTransform();
        glm::vec3 p = t.Position();
        if (p.z > kLaneEnd) {
            // Taking off the lane length, not setting z to 0, keeps the overshoot: a runner caught
            // at 20.05 goes on from 0.05. The jump happens clear of the gates, whose boxes lie
            // between z = 4.7 and z = 15.3, so it doesn't cut a visit to a gate short.
            p.z -= kLaneEnd;
            t.SetPosition(p);
            // The trail is optional. If it kept its old points, the jump would draw a streak back
            // along the whole lane.
            if (auto* trail = GetComponent<Engine::TrailRenderer>()) {
                trail->Clear();
            }
        }
    }
};

/// A gate: it lights up while runners are inside, sparks and beeps as each one enters, and
/// makes the marker excited while anything is inside.
class Gate : public Engine::Component {
public:
    // The gates share one marker, so each holds a reference and checks it with Get() before use; a
    // gate without a marker still lights, sparks and beeps.
    explicit Gate(Engine::Ref<Engine::Animator> marker) : marker_(std::move(marker)) {}

    void OnTriggerEnter(Engine::Collider& other) override {
        // Lighting happens on the change from empty to occupied. A second runner arriving while
        // the first is inside takes the count to 2 and leaves the colour alone.
        if (++inside_ == 1) {
            SetLit(true);
        }
        // Logs the gate's first visitor and stays quiet afterwards, as the runners keep circling.
        // The increment belongs to this test, so entries_ already includes the current runner in
        // the code below.
        if (entries_++ == 0) {
            Engine::Log::Info("[Demo] {} entered {}", other.GetSceneObject().Name(),
                              GetSceneObject().Name());
        }
        // The point on the runner's bounds nearest the gate's centre puts the spark where the
        // runner comes in, not in the middle of the gate.
        const glm::vec3 at = other.ClosestPointOnBounds(GetTransform().Position());
        Engine::EffectPool::Of(GetWorld()).Spawn(kSpark, at);
        if (auto* source = GetComponent<Engine::AudioSource>()) {
            source->PlayOneShot(source->Clip(), 0.6f);
        }
        if (auto* marker = marker_.Get()) {
            marker->SetBool("Excited", true);
            // The jump comes on this gate's 4th, 8th, 12th entry and so on, counted over all
            // runners together.
            if (entries_ % 4 == 0) {
                marker->SetTrigger("Jump");
            }
        }
    }

    void OnTriggerExit(Engine::Collider&) override {
        // The first test keeps an exit without a matching enter from taking the count below zero,
        // which would stop the next enter from reaching 1 and lighting the gate.
        if (inside_ > 0 && --inside_ == 0) {
            SetLit(false);
            if (auto* marker = marker_.Get()) {
                marker->SetBool("Excited", false);
            }
        }
    }

private:
    void SetLit(bool lit) {
        if (auto* shape = GetComponent<Engine::ShapeRenderer>()) {
            shape->color = lit ? Engine::Color::FromBytes(255, 210, 80, 200)
                               : Engine::Color::FromBytes(80, 140, 255, 90);
        }
    }

    Engine::Ref<Engine::Animator> marker_;
    // inside_ is the number of runners in the gate now and goes up and down; entries_ is a running
    // total that is not reset.
    int inside_ = 0;
    int entries_ = 0;
};

// Template builder for the spark, handed to the effect pool by AddDemoMotion and spawned by name
// from each gate.
void BuildSpark(Engine::SceneObject& root) {
    auto& effect = root.AddComponent<Engine::Effect>();
    // Longer than the longest particle life of 0.5 seconds, so particles from the burst at time 0
    // fade out before the effect ends.
    effect.SetDuration(0.6f);
    auto& particles = root.AddComponent<Engine::ParticleSystem>();
    auto& s = particles.Settings();
    s.duration = 0.1f;
    // No steady emission: the ten particles of the single burst are the whole spark.
    s.rateOverTime = 0.0f;
    s.bursts = {{0.0f, 10}};
    s.lifetimeMin = 0.3f;
    s.lifetimeMax = 0.5f;
    s.speedMin = 1.0f;
    s.speedMax = 2.5f;
    s.sizeMin = 0.05f;
    s.sizeMax = 0.1f;
    s.gravity = {0.0f, -4.0f, 0.0f};
    s.emitterShape = Engine::EmitterShape::Sphere;
    s.endSizeFactor = 0.3f;
    particles.SetStartColor(Engine::Color::FromBytes(255, 230, 120),
                            Engine::Color::FromBytes(255, 120, 40));
}

}  // namespace

void AddDemoMotion(Engine::World& world, Engine::Scene& scene) {
    Engine::EffectPool& effects = Engine::EffectPool::Of(world);
    // The template belongs to the world's pool, not to the scene, so it may already be there when
    // the demo is built again in the same world.
    if (!effects.HasTemplate(kSpark)) {
        effects.RegisterTemplate(kSpark, BuildSpark);
    }

    Engine::SceneObject& root = scene.CreateObject("Motion");

    // The animated marker beside the lane: a child body node carries the animation.
    Engine::SceneObject& markerNode = scene.CreateObject("Marker", &root);
    markerNode.GetTransform().SetLocalPosition({2.2f, 0.0f, 8.0f});
    Engine::SceneObject& markerBody = scene.CreateObject("MarkerBody", &markerNode);
    auto& markerShape = markerBody.AddComponent<Engine::ShapeRenderer>();
    markerShape.shape = Engine::ShapeRenderer::Shape::Box;
    markerShape.size = {0.5f, 0.5f, 0.5f};
    markerShape.color = Engine::Color::FromBytes(200, 90, 220);
    auto& marker = markerBody.AddComponent<Engine::Animator>();
    // The gates set "Excited" and "Jump" by name, so this controller has to use the same parameter
    // names.
    marker.SetController("demo_bobber");

    // Lane edges.
    for (float x : {-1.2f, 1.2f}) {
        auto& edge = scene.CreateObject("LaneEdge", &root).AddComponent<Engine::LineRenderer>();
        edge.SetPositions({{x, 0.0f, 0.0f}, {x, 0.0f, kLaneEnd}});
        edge.SetColors(Engine::Color::FromBytes(120, 130, 150),
                       Engine::Color::FromBytes(60, 70, 90));
    }

    // Gates: box triggers across the lane.
    int gateIndex = 0;
    for (float z : {5.0f, 10.0f, 15.0f}) {
        Engine::SceneObject& gate =
            scene.CreateObject("Gate " + std::to_string(++gateIndex), &root);
        gate.GetTransform().SetPosition({0.0f, 0.5f, z});
        auto& box = gate.AddComponent<Engine::BoxCollider>();
        // The width of 2.4 reaches exactly from one lane edge at -1.2 to the other at 1.2, so no
        // runner can pass beside a gate.
        box.SetSize({2.4f, 1.0f, 0.6f});
        box.SetTrigger(true);
        auto& shape = gate.AddComponent<Engine::ShapeRenderer>();
        shape.shape = Engine::ShapeRenderer::Shape::Box;
        shape.size = box.Size();
        // Same colour as the unlit one in Gate::SetLit. If they differ, a gate changes its resting
        // look after its first visitor leaves.
        shape.color = Engine::Color::FromBytes(80, 140, 255, 90);
        auto& sound = gate.AddComponent<Engine::AudioSource>();
        sound.SetClip("blip");
        // Each gate sounds a step higher than the one before: pitch 1.0, 1.25 and 1.5.
        sound.SetPitch(1.0f + 0.25f * static_cast<float>(gateIndex - 1));
        gate.AddComponent<Gate>(Engine::Ref<Engine::Animator>(&marker));
    }

    // Runners: spheres on kinematic bodies at different speeds.
    const float lanes[] = {-0.8f, -0.25f, 0.3f, 0.8f};
    for (int i = 0; i < 4; ++i) {
        Engine::SceneObject& runner = scene.CreateObject("Runner " + std::to_string(i + 1), &root);
        runner.GetTransform().SetPosition({lanes[i], 0.5f, 1.5f * static_cast<float>(i)});
        runner.AddComponent<Engine::SphereCollider>().SetRadius(0.2f);
        auto& body = runner.AddComponent<Engine::PhysicsBody>();
        // Speeds are 2.0, 2.75, 3.5 and 4.25 units per second, so a lap of 20 takes the first
        // runner 10 seconds and the last about 4.7. The velocity is set once; LaneLooper changes
        // the position and leaves it alone.
        body.SetVelocity({0.0f, 0.0f, 2.0f + 0.75f * static_cast<float>(i)});
        auto& shape = runner.AddComponent<Engine::ShapeRenderer>();
        shape.shape = Engine::ShapeRenderer::Shape::Sphere;
        shape.size = {0.4f, 0.4f, 0.4f};
        shape.color = Engine::Color::FromBytes(90, 220, 140);
        auto& trail = runner.AddComponent<Engine::TrailRenderer>();
        trail.SetTrailTime(0.6f);
        trail.SetWidth(4.0f, 1.0f);
        trail.SetColors(Engine::Color::FromBytes(90, 220, 140, 200),
                        Engine::Color::FromBytes(90, 220, 140, 0));
        runner.AddComponent<LaneLooper>();
    }
}

}  // namespace Quarn::Demo
