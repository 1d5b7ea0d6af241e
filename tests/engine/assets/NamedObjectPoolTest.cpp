// Tests of NamedObjectPool: reuse, placement, refused double despawns and timed despawns,
// spawn hooks and clean reuse, and books that follow objects destroyed elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/NamedObjectPool.h"
#include "engine/assets/ObjectPoolRegistry.h"
#include "engine/async/Awaitables.h"
#include "engine/async/Task.h"
#include "engine/async/TweenRunner.h"
#include "engine/async/Tweens.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

using Journal = std::vector<std::string>;

// A component with a field one life changes and OnSpawn resets; it writes its hooks down.
class Quiver : public Component {
public:
    // Keeps a reference to the journal, which must outlive the component. The label tells apart
    // several Quivers writing to one journal, as in "root:spawn" and "bow:spawn".
    Quiver(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}

    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    // Records what the hook can see while it runs, so a test can tell that the object was placed
    // and activated before the call and not just after it.
    void OnSpawn() override {
        Note("spawn");
        arrows = 3;
        activeAtSpawn = GetSceneObject().ActiveInHierarchy();
        positionAtSpawn = GetTransform().Position();
    }
    // Notes whether the object is still active, which shows that the hook comes before
    // deactivation.
    void OnDespawn() override {
        Note("despawn");
        activeAtDespawn = GetSceneObject().ActiveInHierarchy();
    }

    // Starts at 0 so that a value of 3 proves OnSpawn has run.
    int arrows = 0;
    bool activeAtSpawn = false;
    bool activeAtDespawn = false;
    glm::vec3 positionAtSpawn{0.0f};

private:
    void Note(const char* hook) { journal_.push_back(label_ + ":" + hook); }

    Journal& journal_;
    std::string label_;
};

// A template of a root and a child, each with a Quiver, the root scaled by its builder.
ObjectTemplate QuiverTemplate(Journal& journal) {
    // The builder runs each time a pool makes a new object, so the captured journal must outlive
    // the template. The root gets its Quiver before the child is created, which fixes the order of
    // the create and enable entries.
    return ObjectTemplate("Archer", [&journal](SceneObject& root) {
        root.GetTransform().SetLocalScale(glm::vec3(2.0f));
        root.AddComponent<Quiver>(journal, "root");
        root.GetScene().CreateObject("Bow", &root).AddComponent<Quiver>(journal, "bow");
    });
}

class NamedObjectPoolTest : public ::testing::Test {
protected:
    Journal journal_;  // outlives the world: objects write their exit hooks into it
    World world_;
    // Each frame lasts 0.1 seconds, so ten frames make one second in the delay and tween tests.
    HeadlessDriver driver_{world_, 0.1f};
    // Has a child but no components, for tests that look at the pool's counts and not at hooks.
    ObjectTemplate spark_{"Spark",
                          [](SceneObject& root) { root.GetScene().CreateObject("Glow", &root); }};
};

// Follows one object through a placed spawn, a despawn, a refused second despawn and a reuse
// elsewhere.
TEST_F(NamedObjectPoolTest, SpawnPlacesAndDespawnKeepsForReuse) {
    ObjectPoolRegistry pools(world_);
    NamedObjectPool& pool = pools.Pool("EffectPool");
    // Asking again by name must give the same pool, or objects would be returned to one that never
    // handed them out.
    EXPECT_EQ(&pools.Pool("EffectPool"), &pool);
    SceneObject& parent = world_.CreateObject("Hero");

    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    SceneObject* first = pool.Spawn(spark_, {1, 2, 3}, turned, &parent);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ActiveInHierarchy());
    EXPECT_EQ(first->Parent(), &parent);
    EXPECT_NEAR(first->GetTransform().Position().z, 3.0f, 1e-5f);
    // The dot product of two unit quaternions is 1 when they are the same rotation.
    EXPECT_NEAR(glm::dot(first->GetTransform().Rotation(), turned), 1.0f, 1e-5f);
    EXPECT_TRUE(pool.IsSpawned(first));

    EXPECT_TRUE(pool.Despawn(first));
    EXPECT_FALSE(first->ActiveInHierarchy());
    EXPECT_EQ(pool.CountKept("Spark"), 1u);
    LogCapture log;
    EXPECT_FALSE(pool.Despawn(first));  // already back: refused
    EXPECT_TRUE(log.Contains(LogLevel::Error, "refused"));
    // The refused call must not book the object a second time, or two later spawns could receive
    // the same one.
    EXPECT_EQ(pool.CountKept("Spark"), 1u);

    SceneObject* second = pool.Spawn(spark_, {5, 0, 0}, glm::quat(1, 0, 0, 0), nullptr);
    EXPECT_EQ(second, first);
    // The reused object must drop the parent of its earlier life when the new spawn names none.
    EXPECT_EQ(second->Parent(), nullptr);
    EXPECT_NEAR(second->GetTransform().Position().x, 5.0f, 1e-5f);
    EXPECT_EQ(pool.CountKept("Spark"), 0u);

    SceneObject& stranger = world_.CreateObject("Stranger");
    EXPECT_FALSE(pool.Despawn(&stranger));
}

TEST_F(NamedObjectPoolTest, DelayedDespawnWaitsAndNeverCutsALaterLifeShort) {
    NamedObjectPool pool(world_, "EffectPool");
    SceneObject* effect = pool.Spawn(spark_, {}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(pool.Despawn(effect, 1.0f));
    driver_.RunFrames(5);  // half a second
    EXPECT_TRUE(pool.IsSpawned(effect));
    // Eleven frames in all make 1.1 seconds, past the delay of 1.0; the extra frame leaves room
    // for rounding in the summed steps.
    driver_.RunFrames(6);
    EXPECT_FALSE(pool.IsSpawned(effect));
    EXPECT_EQ(pool.CountKept("Spark"), 1u);

    SceneObject* reused = pool.Spawn(spark_, {}, glm::quat(1, 0, 0, 0));
    // Leaves a timed despawn pending, then ends that life early, so the timer would come due
    // during the next life of the same object.
    ASSERT_TRUE(pool.Despawn(reused, 1.0f));
    ASSERT_TRUE(pool.Despawn(reused));  // back at once
    SceneObject* again = pool.Spawn(spark_, {}, glm::quat(1, 0, 0, 0));
    ASSERT_EQ(again, reused);
    // Runs 1.5 seconds, well past the time at which the pending despawn would have fired.
    driver_.RunFrames(15);
    EXPECT_TRUE(pool.IsSpawned(again));  // the old delayed despawn belonged to the earlier life
}

TEST_F(NamedObjectPoolTest, KeepsAtMostItsLimitAndForgetsDestroyedObjects) {
    // The last argument is the number of objects the pool keeps for reuse under one template.
    NamedObjectPool pool(world_, "Small", 2);
    std::vector<SceneObject*> spawned;
    for (int i = 0; i < 3; ++i) {
        spawned.push_back(pool.Spawn(spark_, {}, glm::quat(1, 0, 0, 0)));
    }
    // Three objects come back to a pool that keeps two, so the third is not kept.
    for (SceneObject* object : spawned) {
        pool.Despawn(object);
    }
    driver_.RunFrames(1);
    EXPECT_EQ(pool.CountKept("Spark"), 2u);

    SceneObject& parent = world_.CreateObject("Parent");
    // Takes one of the two kept objects, which leaves one parked and puts one out under the
    // parent.
    SceneObject* child = pool.Spawn(spark_, {}, glm::quat(1, 0, 0, 0), &parent);
    EXPECT_EQ(pool.CountSpawned(), 1u);
    // Destroying the parent takes the child with it without going through Despawn. The pool must
    // still notice and drop it from the spawned count, while the parked object stays.
    parent.Destroy();
    driver_.RunFrames(1);
    EXPECT_EQ(pool.CountSpawned(), 0u);
    EXPECT_EQ(pool.CountKept("Spark"), 1u);
    (void)child;
}

// Compares the whole journal in order over two lives of one object, clearing it between steps so
// that each expectation covers a single call.
TEST_F(NamedObjectPoolTest, HooksRunOnEveryLifeAfterPlacementAndBeforeDeactivation) {
    const ObjectTemplate archer = QuiverTemplate(journal_);
    NamedObjectPool pool(world_, "Archers");

    SceneObject* first = pool.Spawn(archer, {4, 0, 1}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(first, nullptr);
    Quiver* quiver = first->GetComponent<Quiver>();
    // The object is fully created and enabled, child included, before the first spawn hook runs.
    // Spawn hooks go from the root down.
    EXPECT_EQ(journal_, (Journal{"root:create", "root:enable", "bow:create", "bow:enable",
                                 "root:spawn", "bow:spawn"}));
    EXPECT_TRUE(quiver->activeAtSpawn);
    EXPECT_NEAR(quiver->positionAtSpawn.x, 4.0f, 1e-5f);
    EXPECT_EQ(quiver->arrows, 3);
    quiver->arrows = 0;  // this life used them up

    journal_.clear();
    ASSERT_TRUE(pool.Despawn(first));
    // Despawn hooks go the other way, child before root, and both run before anything is disabled.
    EXPECT_EQ(journal_, (Journal{"bow:despawn", "root:despawn", "bow:disable", "root:disable"}));
    EXPECT_TRUE(quiver->activeAtDespawn);

    journal_.clear();
    SceneObject* second = pool.Spawn(archer, {-2, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_EQ(second, first);
    // There are no create entries, because a reused object is enabled again and not rebuilt.
    EXPECT_EQ(journal_, (Journal{"root:enable", "bow:enable", "root:spawn", "bow:spawn"}));
    EXPECT_EQ(quiver->arrows, 3);
    EXPECT_NEAR(quiver->positionAtSpawn.x, -2.0f, 1e-5f);
}

TEST_F(NamedObjectPoolTest, AReusedObjectGetsItsTemplatesTransformBack) {
    const ObjectTemplate archer = QuiverTemplate(journal_);
    NamedObjectPool pool(world_, "Archers");
    SceneObject& holder = world_.CreateObject("Holder");
    // Gives the first life a scaled parent. The second life has none, so a scale carried over
    // through the change of parent would show up as something other than the template's 2.
    holder.GetTransform().SetLocalScale(glm::vec3(3.0f));

    SceneObject* object = pool.Spawn(archer, {}, glm::quat(1, 0, 0, 0), &holder);
    Transform& transform = object->GetTransform();
    // Disturbs scale, rotation and position, so that each has to be put back or overwritten at the
    // next spawn.
    transform.SetLocalScale(glm::vec3(0.25f));
    transform.Rotate(glm::vec3(0, 1, 0), 70.0f);
    transform.Translate({0, 5, 0});
    ASSERT_TRUE(pool.Despawn(object));

    const glm::quat turned = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));
    ASSERT_EQ(pool.Spawn(archer, {1, 1, 1}, turned), object);
    EXPECT_NEAR(transform.LocalScale().x, 2.0f, 1e-5f);
    EXPECT_NEAR(transform.LocalScale().y, 2.0f, 1e-5f);
    // The absolute value is needed because a quaternion and its negative stand for the same
    // rotation.
    EXPECT_NEAR(std::abs(glm::dot(transform.Rotation(), turned)), 1.0f, 1e-5f);
    // The height is the requested 1, without the 5 added during the earlier life.
    EXPECT_NEAR(transform.Position().y, 1.0f, 1e-5f);
}

// Each case starts with one object out and one the pool never spawned. Its function returns true
// when the pool accepted and refused exactly as expected.
TEST_F(NamedObjectPoolTest, RefusesEveryDespawnOfAnObjectThatIsNotOut) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing and get what they
        // need as arguments.
        bool (*despawn)(NamedObjectPool& pool, SceneObject& out, SceneObject& stranger);
    };
    const Case cases[] = {
        {"twice", [](NamedObjectPool& p, SceneObject& o,
                     SceneObject&) { return p.Despawn(&o) && !p.Despawn(&o); }},
        {"delayed after it is back",
         [](NamedObjectPool& p, SceneObject& o, SceneObject&) {
             // The && fixes the order: the object must first go back successfully, and then the
             // delayed despawn must be refused straight away instead of when it falls due.
             return p.Despawn(&o) && !p.Despawn(&o, 1.0f);
         }},
        {"never spawned here",
         [](NamedObjectPool& p, SceneObject&, SceneObject& s) {
             return !p.Despawn(&s) && !p.Despawn(&s, 1.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NamedObjectPool pool(world_, "Refusals");
        SceneObject* out = pool.Spawn(spark_, {}, glm::quat(1, 0, 0, 0));
        SceneObject& stranger = world_.CreateObject("Stranger");
        LogCapture log;
        EXPECT_TRUE(c.despawn(pool, *out, stranger));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "refused"));
        // One object is kept in the first two cases and none in the third, where it is still out.
        EXPECT_LE(pool.CountKept("Spark"), 1u);
        // The one kept object is handed out once, and then the pool makes a new one.
        SceneObject* a = pool.Spawn(spark_, {}, glm::quat(1, 0, 0, 0));
        SceneObject* b = pool.Spawn(spark_, {}, glm::quat(1, 0, 0, 0));
        // If a refused despawn had booked the object twice, both spawns would return it and these
        // pointers would be equal.
        EXPECT_NE(a, b);
        stranger.Destroy();
        driver_.RunFrames(1);
    }
}

// Gives its object back from its own despawn hook, as a careless component might.
class EagerReturner : public Component {
public:
    explicit EagerReturner(NamedObjectPool& pool) : pool_(pool) {}
    // Runs inside the pool's own Despawn of this object, so the call is nested. The flag becomes
    // true when the pool turns the inner call down.
    void OnDespawn() override { refused = !pool_.Despawn(&GetSceneObject()); }
    bool refused = false;

private:
    NamedObjectPool& pool_;
};

TEST_F(NamedObjectPoolTest, ADespawnFromTheObjectsOwnDespawnHookIsRefused) {
    NamedObjectPool pool(world_, "Reentrant");
    const ObjectTemplate eager(
        "Eager", [&pool](SceneObject& root) { root.AddComponent<EagerReturner>(pool); });
    SceneObject* object = pool.Spawn(eager, {}, glm::quat(1, 0, 0, 0));
    LogCapture log;
    // The outer despawn still succeeds. Together with the counts below, this shows that the object
    // was booked back exactly once.
    ASSERT_TRUE(pool.Despawn(object));
    EXPECT_TRUE(object->GetComponent<EagerReturner>()->refused);
    EXPECT_EQ(pool.CountKept("Eager"), 1u);
    EXPECT_EQ(pool.CountSpawned(), 0u);
}

// Destroys an object directly, either while it is out or while it is parked, and checks that the
// pool's counts follow.
TEST_F(NamedObjectPoolTest, AnObjectDestroyedOutOrParkedLeavesTheBooks) {
    struct Case {
        const char* name;
        bool parkFirst;
        // Asks for an object between Destroy and the end of the frame, when the destroyed one may
        // still be among the parked.
        bool spawnBeforeFrameEnds;
    };
    const Case cases[] = {
        {"out", false, false},
        {"parked", true, false},
        {"parked, spawn asked in the same frame", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NamedObjectPool pool(world_, "Books");
        SceneObject* doomed = pool.Spawn(spark_, {}, glm::quat(1, 0, 0, 0));
        // A second object stays out throughout, to show that removing the first leaves the other
        // entries alone.
        SceneObject* other = pool.Spawn(spark_, {}, glm::quat(1, 0, 0, 0));
        if (c.parkFirst) {
            ASSERT_TRUE(pool.Despawn(doomed));
        }
        doomed->Destroy();
        SceneObject* next = nullptr;
        if (c.spawnBeforeFrameEnds) {
            next = pool.Spawn(spark_, {}, glm::quat(1, 0, 0, 0));
            EXPECT_NE(next, doomed);  // never a dying object
        }
        driver_.RunFrames(1);
        EXPECT_EQ(pool.CountKept("Spark"), 0u);
        // With the early spawn, both that object and the other one are out, making 2; without it
        // there is just the other, making 1.
        EXPECT_EQ(pool.CountSpawned(), c.spawnBeforeFrameEnds ? 2u : 1u);
        EXPECT_TRUE(pool.IsSpawned(other));
        // The survivors still move through the books as before.
        ASSERT_TRUE(pool.Despawn(other));
        EXPECT_EQ(pool.CountKept("Spark"), 1u);
        // The object parked a moment ago is the one kept, so the spawn must return it and not the
        // destroyed one.
        EXPECT_EQ(pool.Spawn(spark_, {}, glm::quat(1, 0, 0, 0)), other);
        if (next != nullptr) {
            EXPECT_TRUE(pool.Despawn(next));
        }
    }
}

// Puts one tween on the root and one on its child, to show that a despawn reaches below the root.
TEST_F(NamedObjectPoolTest, DespawnKillsTheTweensOfTheObjectAndItsChildren) {
    const ObjectTemplate archer = QuiverTemplate(journal_);
    NamedObjectPool pool(world_, "Archers");
    SceneObject* object = pool.Spawn(archer, {}, glm::quat(1, 0, 0, 0));
    SceneObject* bow = object->FindChild("Bow");
    ASSERT_NE(bow, nullptr);
    Tweens::Scale(object->GetTransform(), 10.0f, 1.0f);
    Tweens::Move(bow->GetTransform(), {0, 9, 0}, 1.0f);
    // At 0.2 seconds into one-second tweens, both are still running, so it is the despawn that
    // ends them.
    driver_.RunFrames(2);
    ASSERT_EQ(world_.GetTweens().ActiveCount(), 2u);

    ASSERT_TRUE(pool.Despawn(object));
    // Read after the despawn, so the comparison is with the parked state. Nothing may move from
    // then on, which is why the later checks use exact equality.
    const glm::vec3 parkedScale = object->GetTransform().LocalScale();
    const glm::vec3 parkedBow = bow->GetTransform().LocalPosition();
    EXPECT_EQ(world_.GetTweens().ActiveCount(), 0u);
    driver_.RunFrames(5);
    EXPECT_EQ(object->GetTransform().LocalScale(), parkedScale);
    EXPECT_EQ(bow->GetTransform().LocalPosition(), parkedBow);
}

// Parts given to an object during its life (a buff's glow on an enemy, a component added by a
// skill) belong to it from then on: they hear the pool's hooks and stop with it.
TEST_F(NamedObjectPoolTest, PartsAddedDuringALifeHearTheHooksAndStopAtTheDespawn) {
    // Adds parts in three ways: a child created under the object, a separate object moved under
    // its Bow, and a component on the root itself. The pool has to find them at the time of the
    // despawn, since the template knows nothing of them.
    const ObjectTemplate archer = QuiverTemplate(journal_);
    NamedObjectPool pool(world_, "Archers");
    SceneObject* object = pool.Spawn(archer, {}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(object, nullptr);
    SceneObject& glow = world_.CreateObject("Glow", object);
    glow.AddComponent<Quiver>(journal_, "glow");
    SceneObject& cape = world_.CreateObject("Cape");
    cape.AddComponent<Quiver>(journal_, "cape");
    cape.SetParent(object->FindChild("Bow"));
    object->AddComponent<Quiver>(journal_, "late");
    // Another pool's object under it is left to that pool.
    NamedObjectPool sparks(world_, "Sparks");
    // Built from the same template, so its hooks write "root" and "bow" too. If the first pool
    // reached into it, "root:despawn" would be counted twice.
    SceneObject* spark = sparks.Spawn(archer, {}, glm::quat(1, 0, 0, 0), object);
    ASSERT_NE(spark, nullptr);
    Tweens::Move(glow.GetTransform(), {0, 9, 0}, 1.0f);
    Tweens::Move(cape.GetTransform(), {0, 5, 0}, 1.0f);
    Tweens::Move(spark->GetTransform(), {0, 3, 0}, 1.0f);
    driver_.RunFrames(2);
    ASSERT_EQ(world_.GetTweens().ActiveCount(), 3u);

    journal_.clear();
    ASSERT_TRUE(pool.Despawn(object));
    const Journal despawned = journal_;
    // Counts entries instead of comparing the whole journal, as what matters here is that each
    // part hears the hook once, not the order among them.
    for (const char* part : {"glow:despawn", "cape:despawn", "late:despawn"}) {
        EXPECT_EQ(std::count(despawned.begin(), despawned.end(), part), 1) << part;
    }
    EXPECT_EQ(std::count(despawned.begin(), despawned.end(), "root:despawn"), 1);
    EXPECT_EQ(world_.GetTweens().ActiveCount(), 1u);  // the spark's own
    const glm::vec3 parkedGlow = glow.GetTransform().LocalPosition();
    driver_.RunFrames(5);
    EXPECT_EQ(glow.GetTransform().LocalPosition(), parkedGlow);

    journal_.clear();
    // The added parts stay with the object through the pool, so they hear the spawn hook of the
    // next life as well.
    ASSERT_EQ(pool.Spawn(archer, {}, glm::quat(1, 0, 0, 0)), object);
    for (const char* part : {"glow:spawn", "cape:spawn", "late:spawn", "root:spawn"}) {
        EXPECT_EQ(std::count(journal_.begin(), journal_.end(), part), 1) << part;
    }
    // Once taken away, a part is no longer the object's.
    glow.SetParent(nullptr);
    journal_.clear();
    ASSERT_TRUE(pool.Despawn(object));
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "glow:despawn"), 0);
    // The cape is still under the Bow and keeps hearing the hook, so just the part that was
    // removed falls silent.
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "cape:despawn"), 1);
}

// Starts a skill loop each life, as an enemy does; the loop ticks until its owner stops it.
class Caster : public Component {
public:
    // Detached because nothing here keeps the task. The loop has no exit of its own, so it runs
    // until it is cancelled at its wait.
    void OnSpawn() override { Loop().Detach(); }

    int ticks = 0;
    // Counts how many loops have been cancelled, which shows whether a despawn stopped one and
    // whether a later step stopped another.
    int unwound = 0;

private:
    Task<void> Loop() {
        try {
            while (true) {
                co_await Delay(0.1f);
                ++ticks;
            }
        } catch (const OperationCancelled&) {
            ++unwound;  // clean-up runs at the despawn, while the object is whole
            // Thrown on so that the task ends as cancelled; swallowing it would make the loop look
            // as if it had finished normally.
            throw;
        }
    }
};

TEST_F(NamedObjectPoolTest, DespawnStopsTheTasksTheObjectOwnsAndTheNextLifeStartsAfresh) {
    const ObjectTemplate caster("Caster", [](SceneObject& root) { root.AddComponent<Caster>(); });
    NamedObjectPool pool(world_, "Casters");
    SceneObject* object = pool.Spawn(caster, {}, glm::quat(1, 0, 0, 0));
    auto* skill = object->GetComponent<Caster>();
    driver_.RunFrames(3);
    ASSERT_GT(skill->ticks, 0);

    ASSERT_TRUE(pool.Despawn(object));
    // No frame runs between the despawn and this check, so the cancellation has to reach the loop
    // within the Despawn call.
    EXPECT_EQ(skill->unwound, 1);
    const int parkedTicks = skill->ticks;
    driver_.RunFrames(5);
    EXPECT_EQ(skill->ticks, parkedTicks) << "a parked object's loop went on ticking";

    ASSERT_EQ(pool.Spawn(caster, {}, glm::quat(1, 0, 0, 0)), object);
    driver_.RunFrames(3);
    // A loop started by the second spawn adds to the same counter, since the component is reused
    // along with its object.
    EXPECT_GT(skill->ticks, parkedTicks);
    // Still 1: the new loop is running, and the old one was not cancelled again.
    EXPECT_EQ(skill->unwound, 1);
}

// Throws from its spawn hook, as a faulty component might.
class BrokenSpawn : public Component {
public:
    // The message is what the test later looks for in the log.
    void OnSpawn() override { throw std::runtime_error("no string on the bow"); }
};

TEST_F(NamedObjectPoolTest, AThrowingSpawnHookIsLoggedAndTheOthersStillRun) {
    // The throwing component is added first, so that its failure comes ahead of the Quiver's hook
    // and would stop it if the pool gave up there.
    const ObjectTemplate archer("Archer", [this](SceneObject& root) {
        root.AddComponent<BrokenSpawn>();
        root.AddComponent<Quiver>(journal_, "root");
    });
    NamedObjectPool pool(world_, "Archers");
    LogCapture log;
    SceneObject* object = pool.Spawn(archer, {}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no string on the bow"));
    // Three arrows show that the Quiver's hook ran in spite of the exception. The object also
    // counts as spawned, so it can be returned in the usual way.
    EXPECT_EQ(object->GetComponent<Quiver>()->arrows, 3);
    EXPECT_TRUE(pool.IsSpawned(object));
}

}  // namespace
}  // namespace Engine
