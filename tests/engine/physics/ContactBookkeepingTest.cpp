// The contacts the physics holds after each step, checked against every pair tested one by one
// with the same shape tests, while bodies move (some far faster than their size per step),
// colliders leave and come back between steps, and shots stop themselves at their first touch.
// Each side's enters minus exits must equal the contacts it holds.
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeCast.h"

namespace Engine {
namespace {

constexpr float kStep = 0.02f;
constexpr int kFrames = 40;

// Counts what its object hears; optionally stops its collider at the first enter.
class Tally : public Component {
public:
    void OnTriggerEnter(Collider&) override {
        ++held;
        if (stopAtFirstEnter) {
            GetSceneObject().GetComponent<Collider>()->SetEnabled(false);
        }
    }
    void OnTriggerExit(Collider&) override { --held; }

    int held = 0;
    bool stopAtFirstEnter = false;
};

struct Case {
    const char* name;
    int count;
    int triggerEvery;     // every n-th collider is a trigger
    int continuousEvery;  // every n-th collider sweeps (0: none)
    float speed;          // top speed along the lane
    int leaveEvery;       // every n-th collider leaves and comes back in turn (0: none)
    int stopperEvery;     // every n-th trigger stops at its first touch (0: none)
    bool oneSpot;         // all start in one place, as a volley leaves the bow
    unsigned seed;
};

const Case kCases[] = {
    {"slow crowd of solids and triggers", 80, 2, 0, 2.0f, 0, 0, false, 1},
    {"fast continuous movers", 60, 1, 1, 150.0f, 0, 0, false, 2},
    {"mixed speeds, some sweeping", 90, 3, 2, 40.0f, 0, 0, false, 3},
    {"colliders leaving and coming back", 80, 2, 3, 20.0f, 4, 0, false, 4},
    {"shots stopping at their first touch", 80, 1, 2, 60.0f, 0, 3, false, 5},
    {"a volley from one spot, with leaving", 50, 1, 1, 30.0f, 5, 7, true, 6},
};

class ContactBookkeepingTest : public ::testing::TestWithParam<Case> {
protected:
    struct Body {
        SceneObject* object;
        Collider* collider;
        PhysicsBody* body;
        Tally* tally;
        bool continuous;
    };

    void SetUp() override {
        PhysicsLayers::ResetToDefaults();
        world.GetTime().fixedDeltaTime = kStep;
    }
    void TearDown() override { PhysicsLayers::ResetToDefaults(); }

    void Build(const Case& c) {
        std::mt19937 rng(c.seed);
        std::uniform_real_distribution<float> x(-2.0f, 2.0f), z(0.0f, 30.0f), size(0.1f, 0.6f),
            unit(-1.0f, 1.0f);
        for (int i = 0; i < c.count; ++i) {
            SceneObject& o = world.CreateObject("c" + std::to_string(i));
            o.GetTransform().SetPosition(c.oneSpot ? glm::vec3(0.0f)
                                                   : glm::vec3(x(rng), 0.0f, z(rng)));
            Collider* collider = nullptr;
            if (i % 2 == 0) {
                auto& sphere = o.AddComponent<SphereCollider>();
                sphere.SetRadius(size(rng));
                collider = &sphere;
            } else {
                auto& box = o.AddComponent<BoxCollider>();
                box.SetSize(glm::vec3(size(rng), size(rng), size(rng)) * 2.0f);
                collider = &box;
            }
            const bool trigger = i % c.triggerEvery == 0;
            collider->SetTrigger(trigger);
            const bool continuous = c.continuousEvery > 0 && i % c.continuousEvery == 0;
            collider->SetContinuous(continuous);
            auto& body = o.AddComponent<PhysicsBody>();
            // Some stand still; the rest run either way along the lane, drifting sideways.
            const float along = i % 5 == 0 ? 0.0f : unit(rng) * c.speed;
            body.SetVelocity(glm::vec3(unit(rng) * c.speed * 0.05f, 0.0f, along));
            auto& tally = o.AddComponent<Tally>();
            tally.stopAtFirstEnter =
                trigger && c.stopperEvery > 0 && (i / c.triggerEvery) % c.stopperEvery == 0;
            bodies.push_back({&o, collider, &body, &tally, continuous});
        }
    }

    // Whether the pair should touch after the step, by the shape tests alone.
    bool ShouldTouch(const Body& a, const Body& b) const {
        if (!a.collider->Enabled() || !b.collider->Enabled() ||
            (!a.collider->IsTrigger() && !b.collider->IsTrigger())) {
            return false;
        }
        const glm::vec3 motionA = a.continuous ? a.body->Velocity() * kStep : glm::vec3(0.0f);
        const glm::vec3 motionB = b.continuous ? b.body->Velocity() * kStep : glm::vec3(0.0f);
        const glm::vec3 motion = motionA - motionB;
        const CollisionShape endA = a.collider->WorldShape(), endB = b.collider->WorldShape();
        if (motion == glm::vec3(0.0f)) {
            return endA.Overlaps(endB);
        }
        float toi = 1.0f;
        return SweptOverlap(endA, motion, endB, toi);
    }

    World world;
    HeadlessDriver driver{world, kStep};
    std::vector<Body> bodies;
};

TEST_P(ContactBookkeepingTest, HoldsExactlyThePairsTestedOneByOne) {
    const Case& c = GetParam();
    Build(c);
    PhysicsWorld& physics = PhysicsWorld::Of(world);
    size_t leaveTurn = 0;
    size_t touchedAtSomeStep = 0;
    for (int frame = 1; frame <= kFrames; ++frame) {
        if (c.leaveEvery > 0) {
            // One leaves, the one that left before comes back (its old slot may be taken).
            const size_t n = bodies.size();
            const size_t leaving = (leaveTurn * c.leaveEvery) % n;
            const size_t returning = ((leaveTurn + n - 1) * c.leaveEvery) % n;
            bodies[returning].collider->SetEnabled(true);
            bodies[leaving].collider->SetEnabled(false);
            ++leaveTurn;
        }
        driver.RunFrames(1);

        size_t expected = 0;
        std::vector<int> heldBy(bodies.size(), 0);
        for (size_t i = 0; i < bodies.size(); ++i) {
            for (size_t j = i + 1; j < bodies.size(); ++j) {
                const bool should = ShouldTouch(bodies[i], bodies[j]);
                ASSERT_EQ(physics.AreTouching(*bodies[i].collider, *bodies[j].collider), should)
                    << c.name << ", frame " << frame << ": " << bodies[i].object->Name() << " and "
                    << bodies[j].object->Name();
                if (should) {
                    ++expected;
                    ++heldBy[i];
                    ++heldBy[j];
                }
            }
        }
        ASSERT_EQ(physics.ContactCount(), expected) << c.name << ", frame " << frame;
        for (size_t i = 0; i < bodies.size(); ++i) {
            ASSERT_EQ(bodies[i].tally->held, heldBy[i])
                << c.name << ", frame " << frame << ": " << bodies[i].object->Name();
        }
        touchedAtSomeStep += expected;
        // Stoppers come back for the next frame, so they keep meeting things.
        for (const Body& b : bodies) {
            if (b.tally->stopAtFirstEnter && !b.collider->Enabled()) {
                b.collider->SetEnabled(true);
            }
        }
    }
    EXPECT_GT(touchedAtSomeStep, 0u) << c.name << ": the case never made a contact";
}

INSTANTIATE_TEST_SUITE_P(Cases, ContactBookkeepingTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

}  // namespace
}  // namespace Engine
