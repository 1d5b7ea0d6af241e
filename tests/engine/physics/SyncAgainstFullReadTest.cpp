// A step reads again only the colliders whose placement, settings, layer or body may have
// changed, and keeps the broad phase's order where nothing moved past a neighbour. These
// tests hold that against reading everything: a table of the ways a collider's body or its
// settings change or stay, and a long seeded run of every kind of change whose contacts, step by
// step, must be exactly the ones a test of every pair of volumes as they stand finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {
namespace {

using PhysicsTest::ContactRecorder;
using Events = std::vector<std::string>;

// A trigger zone on a cart and a crate beside it on its own stand, both touching. Colliders
// moved by one body never make a contact, so the contact lives or dies with the body each
// collider finds above it.
struct Carts {
    explicit Carts(World& world)
        : cart(world.CreateObject("Cart")),
          zone(world.CreateObject("Zone", &cart)),
          stand(world.CreateObject("Stand")),
          crate(world.CreateObject("Crate", &stand)),
          yard(world.CreateObject("Yard")) {
        auto& box = zone.AddComponent<BoxCollider>();
        box.SetSize({2, 2, 2});
        box.SetTrigger(true);
        log = &zone.AddComponent<ContactRecorder>();
        crate.GetTransform().SetPosition({0.5f, 0, 0});
        crate.AddComponent<SphereCollider>().SetRadius(0.5f);
    }

    SceneObject& cart;
    SceneObject& zone;
    SceneObject& stand;
    SceneObject& crate;
    SceneObject& yard;
    ContactRecorder* log = nullptr;
};

struct BodyCase {
    const char* name;
    std::function<void(Carts&)> before;
    std::function<void(Carts&)> change;
    Events heard;  // by the zone over the two steps after the change
};

const Events kStays{"stay Crate", "stay Crate"};
const Events kExit{"exit Crate"};
const Events kEnter{"enter Crate", "stay Crate"};

const std::vector<BodyCase>& BodyCases() {
    static const std::vector<BodyCase> cases = {
        {"nothing changes", [](Carts&) {}, [](Carts&) {}, kStays},
        {"the crate moves onto the cart", [](Carts& c) { c.cart.AddComponent<PhysicsBody>(); },
         [](Carts& c) { c.crate.SetParent(&c.cart); }, kExit},
        {"the crate's stand moves onto the cart",
         [](Carts& c) { c.cart.AddComponent<PhysicsBody>(); },
         [](Carts& c) { c.stand.SetParent(&c.cart); }, kExit},
        {"the crate leaves the cart",
         [](Carts& c) {
             c.cart.AddComponent<PhysicsBody>();
             c.crate.SetParent(&c.cart);
         },
         [](Carts& c) { c.crate.SetParent(&c.yard); }, kEnter},
        {"the cart gets a body", [](Carts& c) { c.crate.SetParent(&c.cart); },
         [](Carts& c) { c.cart.AddComponent<PhysicsBody>(); }, kExit},
        {"the cart's body is destroyed",
         [](Carts& c) {
             c.cart.AddComponent<PhysicsBody>();
             c.crate.SetParent(&c.cart);
         },
         // It goes at the end of the frame, after that frame's step.
         [](Carts& c) { c.cart.GetComponent<PhysicsBody>()->Destroy(); }, Events{"enter Crate"}},
        {"the crate's stand on the cart gets a body of its own",
         [](Carts& c) {
             c.cart.AddComponent<PhysicsBody>();
             c.stand.SetParent(&c.cart);
         },
         [](Carts& c) { c.stand.AddComponent<PhysicsBody>(); }, kEnter},
        {"the cart's body is switched off (it still carries both)",
         [](Carts& c) {
             c.cart.AddComponent<PhysicsBody>();
             c.crate.SetParent(&c.cart);
         },
         [](Carts& c) { c.cart.GetComponent<PhysicsBody>()->SetEnabled(false); }, Events{}},
        {"the cart is moved by hand",
         [](Carts& c) {
             c.cart.AddComponent<PhysicsBody>();
             c.crate.SetParent(&c.cart);
         },
         [](Carts& c) {
             c.cart.GetTransform().SetPosition({0.1f, 0, 0});
         },
         Events{}},
        {"a body is made elsewhere", [](Carts& c) { c.cart.AddComponent<PhysicsBody>(); },
         [](Carts& c) { c.yard.AddComponent<PhysicsBody>(); }, kStays},
        // Settings alone, nothing moved: each marks its collider to be read again.
        {"the crate's centre is set off the zone", [](Carts&) {},
         [](Carts& c) {
             c.crate.GetComponent<Collider>()->SetCenter({3, 0, 0});
         },
         kExit},
        {"the crate's ball shrinks off the zone's edge",
         [](Carts& c) {
             c.crate.GetTransform().SetPosition({1.4f, 0, 0});
         },
         [](Carts& c) { c.crate.GetComponent<SphereCollider>()->SetRadius(0.3f); }, kExit},
        {"the zone stops being a trigger", [](Carts&) {},
         [](Carts& c) { c.zone.GetComponent<Collider>()->SetTrigger(false); }, kExit},
        {"the zone grows to reach the crate",
         [](Carts& c) {
             c.crate.GetTransform().SetPosition({2.0f, 0, 0});
         },
         [](Carts& c) {
             c.zone.GetComponent<BoxCollider>()->SetSize({4, 2, 2});
         },
         kEnter},
    };
    return cases;
}

TEST(SyncAgainstFullReadTest, EveryWayACollidersBodyChangesIsSeenByTheNextStep) {
    for (const BodyCase& c : BodyCases()) {
        for (const bool queryBetween : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (queryBetween ? ", queried between" : ""));
            PhysicsLayers::ResetToDefaults();
            World world;
            world.GetTime().fixedDeltaTime = 0.02f;
            HeadlessDriver driver{world, 0.02f};
            Carts carts(world);
            PhysicsWorld& physics = PhysicsWorld::Of(world);
            Collider& zone = *carts.zone.GetComponent<Collider>();
            Collider& crate = *carts.crate.GetComponent<Collider>();
            c.before(carts);
            driver.RunFrames(2);
            carts.log->Take();

            c.change(carts);
            if (queryBetween) {
                RaycastHit hit;
                physics.Raycast({0, 10, 0}, {0, -1, 0}, hit);
            }
            driver.RunFrames(2);
            const Events& heard = carts.log->events;
            EXPECT_EQ(heard, c.heard);
            EXPECT_EQ(physics.AreTouching(zone, crate),
                      !heard.empty() && heard.back() != "exit Crate");
        }
    }
}

// Every contact the physics world holds after a step, found again by testing every pair of
// colliders as they stand, with the rules of which pairs count; and what each collider's
// object must hear of a step from the contacts held before and after it.
struct Sweep {
    std::vector<Collider*> colliders;
    std::vector<ContactRecorder*> logs;  // on each collider's object, in the same order

    // Whether the world holds each pair now, row by row.
    std::vector<char> Held(const PhysicsWorld& physics) const {
        const size_t n = colliders.size();
        std::vector<char> held(n * n, 0);
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = 0; j < n; ++j) {
                held[i * n + j] = i != j && physics.AreTouching(*colliders[i], *colliders[j]);
            }
        }
        return held;
    }

    // What collider i's object hears of a step that took the contacts from before to after
    // (each object carries one collider and no body, so it hears only its collider's
    // contacts): the events in no particular order, sorted.
    Events Heard(size_t i, const std::vector<char>& before, const std::vector<char>& after) const {
        const size_t n = colliders.size();
        Events out;
        for (size_t j = 0; j < n; ++j) {
            const std::string other = colliders[j]->GetSceneObject().Name();
            const bool was = before[i * n + j] != 0, is = after[i * n + j] != 0;
            if (is) {
                out.push_back((was ? "stay " : "enter ") + other);
            } else if (was) {
                out.push_back("exit " + other);
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    static bool Counts(const Collider& a, const Collider& b) {
        if (!a.TakesPart() || !b.TakesPart() || (!a.IsTrigger() && !b.IsTrigger()) ||
            &a.GetSceneObject() == &b.GetSceneObject()) {
            return false;
        }
        const PhysicsBody* bodyA = a.AttachedBody();
        if (bodyA != nullptr && bodyA == b.AttachedBody()) {
            return false;
        }
        const int la = a.GetSceneObject().Layer(), lb = b.GetSceneObject().Layer();
        if ((PhysicsLayers::CollisionMaskOf(la) & (1u << lb)) == 0) {
            return false;
        }
        return a.GetBounds().Intersects(b.GetBounds()) && a.WorldShape().Overlaps(b.WorldShape());
    }

    // The pairs the world and the test disagree on, named.
    std::vector<std::string> Differences(const PhysicsWorld& physics) const {
        std::vector<std::string> out;
        size_t count = 0;
        for (size_t i = 0; i < colliders.size(); ++i) {
            for (size_t j = i + 1; j < colliders.size(); ++j) {
                const Collider& a = *colliders[i];
                const Collider& b = *colliders[j];
                const bool expected = Counts(a, b);
                count += expected ? 1 : 0;
                if (physics.AreTouching(a, b) != expected) {
                    out.push_back(a.GetSceneObject().Name() + " - " + b.GetSceneObject().Name() +
                                  (expected ? " missed" : " held"));
                }
            }
        }
        if (out.empty() && count != physics.ContactCount()) {
            out.push_back("count " + std::to_string(physics.ContactCount()) + " for " +
                          std::to_string(count));
        }
        return out;
    }
};

// A busy yard: movers that carry children, colliders of every shape on roots, children and
// grandchildren, some triggers, and every kind of change at random between steps (moves,
// turns, scales, new parents, bodies made and destroyed, settings, layers and the layer
// matrix, switching off and on, queries between). Many colliders stand still for many steps
// and many pass one another along z, so kept shapes, kept contacts and the kept broad-phase
// order are all met, and so are steps that find just the pairs of the step before (whose
// contacts are kept as they stand) and steps that find one pair more, less or another. Every
// object hears, step by step, exactly the enters, stays and exits of the contacts it gained,
// kept and lost.
TEST(SyncAgainstFullReadTest, SeededChangesLeaveTheContactsATestOfEveryPairFinds) {
    PhysicsLayers::ResetToDefaults();
    World world;
    world.GetTime().fixedDeltaTime = 0.02f;
    HeadlessDriver driver{world, 0.02f};
    PhysicsWorld& physics = PhysicsWorld::Of(world);
    Random random(62);
    auto somewhere = [&] {
        return glm::vec3(random.Range(-2.0f, 2.0f), random.Range(-0.5f, 0.5f),
                         random.Range(0.0f, 12.0f));
    };
    auto turn = [&] {
        return glm::angleAxis(
            random.Range(0.0f, 6.28f),
            glm::normalize(glm::vec3(random.Range(-1.0f, 1.0f), 1.0f, random.Range(-1.0f, 1.0f))));
    };

    std::vector<SceneObject*> carriers, objects;
    for (int i = 0; i < 4; ++i) {
        SceneObject& carrier = world.CreateObject("Carrier" + std::to_string(i));
        carrier.GetTransform().SetPosition(somewhere());
        if (i % 2 == 0) {
            carrier.AddComponent<PhysicsBody>().SetVelocity({0, 0, random.Range(-3.0f, 3.0f)});
        }
        carriers.push_back(&carrier);
        objects.push_back(&carrier);
    }
    Sweep sweep;
    for (int i = 0; i < 40; ++i) {
        SceneObject* parent = nullptr;
        const int where = random.Range(0, 3);
        if (where == 1) {
            parent = carriers[static_cast<size_t>(random.Range(0, 4))];
        } else if (where == 2 && objects.size() > 4) {
            parent =
                objects[static_cast<size_t>(random.Range(4, static_cast<int>(objects.size())))];
        }
        SceneObject& o = world.CreateObject("O" + std::to_string(i), parent);
        o.GetTransform().SetPosition(somewhere());
        Collider* collider = nullptr;
        switch (i % 3) {
            case 0:
                collider = &o.AddComponent<SphereCollider>();
                static_cast<SphereCollider*>(collider)->SetRadius(random.Range(0.2f, 0.8f));
                break;
            case 1:
                o.GetTransform().SetRotation(turn());
                collider = &o.AddComponent<BoxCollider>();
                static_cast<BoxCollider*>(collider)->SetSize(
                    {random.Range(0.3f, 1.5f), 1.0f, random.Range(0.3f, 1.5f)});
                break;
            default:
                collider = &o.AddComponent<CapsuleCollider>();
                static_cast<CapsuleCollider*>(collider)->SetHeight(random.Range(0.6f, 2.0f));
                static_cast<CapsuleCollider*>(collider)->SetRadius(0.25f);
                break;
        }
        collider->SetTrigger(random.Range(0, 2) == 0);
        objects.push_back(&o);
        sweep.colliders.push_back(collider);
        sweep.logs.push_back(&o.AddComponent<ContactRecorder>());
    }

    // Each change, picked at random; most steps make a few, some none.
    auto anyObject = [&]() -> SceneObject& {
        return *objects[static_cast<size_t>(random.Range(0, static_cast<int>(objects.size())))];
    };
    auto anyCollider = [&]() -> Collider& {
        return *sweep.colliders[static_cast<size_t>(
            random.Range(0, static_cast<int>(sweep.colliders.size())))];
    };
    const std::vector<std::function<void()>> changes = {
        [&] { anyObject().GetTransform().SetPosition(somewhere()); },
        [&] {
            anyObject().GetTransform().Translate({0, 0, random.Range(-0.3f, 0.3f)});
        },
        [&] { anyObject().GetTransform().SetRotation(turn()); },
        [&] { anyObject().GetTransform().SetLocalScale(glm::vec3(random.Range(0.5f, 1.5f))); },
        [&] {
            SceneObject& o = anyObject();
            SceneObject& to = anyObject();
            bool loop = false;  // never under itself
            for (Transform* t = &to.GetTransform(); t != nullptr; t = t->Parent()) {
                loop = loop || t == &o.GetTransform();
            }
            o.SetParent(loop ? nullptr : &to, random.Range(0, 2) == 0);
        },
        [&] { anyObject().SetParent(nullptr); },
        [&] {
            SceneObject& carrier = *carriers[static_cast<size_t>(random.Range(0, 4))];
            if (PhysicsBody* body = carrier.GetComponent<PhysicsBody>()) {
                // It goes at the end of a frame, after that frame's step, which still meets it
                // moving its colliders: a frame passes so that the step checked meets the yard
                // as it stands without it.
                body->Destroy();
                driver.RunFrames(1);
            } else {
                carrier.AddComponent<PhysicsBody>().SetVelocity({0, 0, random.Range(-3.0f, 3.0f)});
            }
        },
        [&] {
            if (PhysicsBody* body = carriers[static_cast<size_t>(random.Range(0, 4))]
                                        ->GetComponent<PhysicsBody>()) {
                body->SetEnabled(!body->Enabled());
            }
        },
        [&] {
            if (PhysicsBody* body = carriers[static_cast<size_t>(random.Range(0, 4))]
                                        ->GetComponent<PhysicsBody>()) {
                body->SetVelocity({0, 0, random.Range(-3.0f, 3.0f)});
            }
        },
        [&] {
            anyCollider().SetCenter({0, 0, random.Range(-0.5f, 0.5f)});
        },
        [&] {
            Collider& c = anyCollider();
            c.SetTrigger(!c.IsTrigger());
        },
        [&] {
            Collider& c = anyCollider();
            c.SetEnabled(!c.Enabled());
        },
        [&] {
            SceneObject& o = anyObject();
            o.SetActive(!o.ActiveSelf());
        },
        [&] { anyObject().SetLayer(random.Range(0, 4)); },
        [&] {
            PhysicsLayers::IgnoreLayerCollision(random.Range(0, 4), random.Range(0, 4),
                                                random.Range(0, 3) == 0);
        },
        [&] {
            RaycastHit hit;
            physics.Raycast(somewhere() + glm::vec3(0, 5, 0), {0, -1, 0}, hit);
        },
    };

    // Along the lane, as a query after the step sees it: the nearest hit of every collider's
    // own cast.
    auto castsAgree = [&](int step) {
        for (int k = 0; k < 8; ++k) {
            const Ray ray(somewhere() - glm::vec3(0, 0, 4),
                          glm::vec3(random.Range(-0.3f, 0.3f), random.Range(-0.1f, 0.1f), 1));
            RaycastHit hit, own;
            float nearest = 20.0f;
            for (const Collider* c : sweep.colliders) {
                if (c->Raycast(ray, 20.0f, own) && own.distance < nearest) {
                    nearest = own.distance;
                }
            }
            const bool found =
                physics.Raycast(ray, hit, 20.0f, PhysicsLayers::kAllLayers, TriggerQuery::Collide);
            ASSERT_EQ(found, nearest < 20.0f) << "step " << step << ", ray " << k;
            if (found) {
                ASSERT_FLOAT_EQ(hit.distance, nearest) << "step " << step << ", ray " << k;
            }
        }
    };
    // Moves only, along z at a lane's pace, so that the broad phase keeps its entries and its
    // order must follow the ones that pass their neighbours; then every kind of change.
    auto stepMoving = [&](int) {
        for (int k = 0; k < 6; ++k) {
            anyObject().GetTransform().Translate({0, 0, random.Range(-0.4f, 0.4f)}, Space::World);
        }
    };
    auto stepChanging = [&](int) {
        const int count = random.Range(0, 4) == 0 ? 0 : random.Range(1, 4);
        for (int k = 0; k < count; ++k) {
            changes[static_cast<size_t>(random.Range(0, static_cast<int>(changes.size())))]();
        }
    };
    driver.RunFrames(1);
    for (int step = 0; step < 3000; ++step) {
        (step % 1000 < 400 ? std::function<void(int)>(stepMoving)
                           : std::function<void(int)>(stepChanging))(step);
        // What the changes made heard (exits of colliders that left) is not the step's.
        const std::vector<char> before = sweep.Held(physics);
        for (ContactRecorder* log : sweep.logs) {
            log->Take();
        }
        driver.RunFrames(1);
        const std::vector<std::string> differences = sweep.Differences(physics);
        ASSERT_TRUE(differences.empty()) << "step " << step << ": " << differences.front();
        const std::vector<char> after = sweep.Held(physics);
        for (size_t i = 0; i < sweep.logs.size(); ++i) {
            Events heard = sweep.logs[i]->Take();
            std::sort(heard.begin(), heard.end());
            ASSERT_EQ(heard, sweep.Heard(i, before, after))
                << "step " << step << ", " << sweep.colliders[i]->GetSceneObject().Name();
        }
        castsAgree(step);
        if (HasFatalFailure()) {
            return;
        }
    }
    PhysicsLayers::ResetToDefaults();
}

}  // namespace
}  // namespace Engine
