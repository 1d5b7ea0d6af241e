// Skill processes: one shared asset, per-cast state, the turn primitive and telegraphs.
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "CreatureFixture.h"
#include "creatures/skills/BaseSkillProcess.h"
#include "creatures/skills/DangerHint.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Transform.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/fx/LineRenderer.h"

namespace Quarn::CreatureTest {

namespace {

// Remembers who cast it and whose end it ran.
class RecordingProcess : public Skill::BaseSkillProcess {
public:
    // Uses the caster it is given rather than the creature field, which names only the last
    // binding of a shared process. The wait for the next frame keeps the cast open after the call
    // returns.
    Engine::Task<void> SkillStart(Creature::Creature* caster) override {
        casters.push_back(caster->GetSceneObject().Name());
        co_await Engine::NextFrame();
    }
    void EndProcess(Creature::Creature* owner) override {
        ended.push_back(owner != nullptr ? owner->GetSceneObject().Name() : "<none>");
    }
    std::vector<std::string> casters;
    std::vector<std::string> ended;
};

// A blast that also kills the one who casts it, at once inside the cast.
class SelfDestructProcess : public Skill::BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* caster) override {
        // Removes exactly the current health, so the caster dies while the cast is still on the
        // call stack. The caster is not touched after this call.
        caster->OnHealthValueChange.Invoke(nullptr, Game::DamageOrigin::EnemyAttack,
                                           -caster->CurrentHealth(), false, false);
        co_return;
    }
};

using SkillProcessTest = RunFixture;

TEST_F(SkillProcessTest, ACastThatKillsItsOwnCasterEndsCleanlyAndStopsItsCounters) {
    auto blast = MakeSkill("blast", {{SkillCDType::Time, 1.0f}, {SkillCDType::KillEnemy, 1.0f}});
    blast->skillProcess = std::make_shared<SelfDestructProcess>();
    blast->atkRange = 5.0f;
    auto after = MakeSkill("after");
    after->atkRange = 0.5f;  // out of the hero's reach, so the blast is the one cast
    // An enemy casts only at its target within the skill's range.
    SpawnHero();
    // Counted before the enemy exists, so an equal number after its death means that its time
    // counter has gone.
    const std::size_t ticking = ticker->CounterCount();
    Game::BaseEnemy& enemy = SpawnEnemy(10, glm::vec3(0.0f, 0.0f, 2.0f), {blast, after});
    enemy.UpdateAttackTarget();
    // The death empties the skill list while the cast is still being made, with "after" standing
    // behind the skill in use. Code that walks the list must not carry on with it after such a
    // cast.
    enemy.CheckSkillCast();
    EXPECT_TRUE(enemy.IsDead());
    EXPECT_TRUE(enemy.Skills().empty());
    EXPECT_EQ(ticker->CounterCount(), ticking);
    // Gives anything left waiting from the cast a chance to resume on the dead caster.
    Frames(2);
}

TEST_F(SkillProcessTest, ASharedProcessCastsAndEndsForTheCreatureOfEachBinding) {
    auto process = std::make_shared<RecordingProcess>();
    auto config = MakeSkill("spit", {{SkillCDType::Time, 5.0f}});
    config->skillProcess = process;
    Game::BaseEnemy& first = SpawnEnemy(10, glm::vec3(0.0f), {config});
    first.GetSceneObject().SetName("first");
    Game::BaseEnemy& second = SpawnEnemy(10, glm::vec3(0.0f), {config});
    second.GetSceneObject().SetName("second");
    // Each binding overwrites these fields of the shared process, so they cannot tell who is
    // casting. The caster and owner passed as arguments do.
    EXPECT_EQ(process->creature.Get(), &second) << "the asset names the last binding";
    EXPECT_EQ(process->skill, second.Skills()[0].get());

    // An enemy casts only at a target within the skill's range.
    SpawnHero();
    // The target has to be chosen before CheckSkillCast can use it. Only the first enemy does
    // both, so only its 5 s cooldown starts and the second stays ready.
    first.UpdateAttackTarget();
    first.CheckSkillCast();
    EXPECT_EQ(process->casters, (std::vector<std::string>{"first"}));
    EXPECT_FALSE(first.Skills()[0]->IsAvailable());
    EXPECT_TRUE(second.Skills()[0]->IsAvailable());

    // The process still names the second enemy as its creature, yet the end must run for the
    // first, which dies here.
    first.OnHealthValueChange.Invoke(nullptr, {}, -10, false, false);
    EXPECT_EQ(process->ended, (std::vector<std::string>{"first"}));
}

TEST_F(SkillProcessTest, ATurnIsClampedToItsLargestAngle) {
    Engine::SceneObject& turner = world.CreateObject("turner");
    // Facing away from a point straight behind it (+z forward means the point is at -z).
    turner.GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    Skill::BaseSkillProcess::RotateToPosition(&turner.GetTransform(), glm::vec3(-10.0f, 0.0f, 0.0f),
                                              0.0f, 0.1f, 10.0f)
        .Detach();
    Frames(30);
    const glm::vec3 forward = turner.GetTransform().Forward();
    // Turning away from a point at -x means facing +x, a turn of 90 degrees from +z. The limit
    // lets through 10, and atan2 of x and z measures that angle from +z towards +x.
    EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), 10.0f, 0.01f);
}

TEST_F(SkillProcessTest, TheTurnToTheCentreAimsAtTheRoadLevelWithTheHeroWithoutAClamp) {
    Game::BaseHero& hero = SpawnHero();
    hero.GetTransform().SetPosition(glm::vec3(1.0f, 0.0f, 4.0f));
    RecordingProcess process;
    Game::BaseEnemy& enemy = SpawnEnemy(10, glm::vec3(-5.0f, 0.0f, 10.0f));
    enemy.GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    process.creature = &enemy;
    bool done = false;
    // The process and the flag are passed as parameters, not captured. The lambda object dies at
    // the end of this statement while its coroutine still waits, so captures would dangle;
    // parameters are kept in the coroutine, and the locals they refer to outlive the frames below.
    [](RecordingProcess& turner, bool& finished) -> Engine::Task<void> {
        co_await turner.RotateToCenter();
        finished = true;
    }(process, done)
                                                        .Detach();
    Frames(6);  // 0.1 s: half way
    EXPECT_FALSE(done);
    Frames(12);
    ASSERT_TRUE(done) << "the turn takes 0.2 s";
    // Turned to face away from (hero x, hero y, 0) = (1, 0, 0), as every turn to a point does.
    const glm::vec3 forward = enemy.GetTransform().Forward();
    // The enemy at (-5, 0, 10) minus the point (1, 0, 0) gives (-6, 0, 10), a turn of about 31
    // degrees from +z.
    const glm::vec3 away = glm::normalize(glm::vec3(-6.0f, 0.0f, 10.0f));
    EXPECT_NEAR(forward.x, away.x, 1e-4f);
    EXPECT_NEAR(forward.z, away.z, 1e-4f);
    process.creature = nullptr;
    process.RotateToCenter().Detach();  // unbound: nothing to turn
}

TEST_F(SkillProcessTest, ShufflingEmptyOrSingleListsChangesNothing) {
    RecordingProcess process;
    std::vector<int> empty;
    std::vector<int> one{7};
    std::vector<int> many{1, 2, 3, 4, 5, 6};
    // An empty list is the edge case: size() - 1 would wrap round to a huge number.
    process.Shuffle(empty);
    process.Shuffle(one);
    process.Shuffle(many);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<int>{7});
    // The order after a shuffle is random, so sorting first checks only that no element was lost
    // or doubled.
    std::sort(many.begin(), many.end());
    EXPECT_EQ(many, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(SkillProcessTest, PredictedHeroPositionStandsStillWhileTheHeroIsStopped) {
    Game::BaseHero& hero = SpawnHero();
    hero.GetTransform().SetPosition(glm::vec3(1.0f, 0.0f, 4.0f));
    RecordingProcess process;
    process.creature = &SpawnEnemy(10);  // bound to a caster of the run, as a cast is
    hero.isMoving = false;
    EXPECT_EQ(process.PredictHeroPos(1.5f), glm::vec3(1.0f, 0.0f, 4.0f));
    hero.isMoving = true;
    const float forward = run->m_PlayerData().SpeedForward * run->m_PlayerData().SpeedForwardMulti;
    // Looking 2 s ahead moves the hero from z = 4 by twice its forward speed, which is the sheet's
    // speed times its multiplier.
    EXPECT_FLOAT_EQ(process.PredictHeroPos(2.0f).z, 4.0f + 2.0f * forward);
}

// --- telegraphs --------------------------------------------------------------------------

class TelegraphTest : public RunFixture {
protected:
    // The sprite sits on a child object, apart from the root that holds the hint. Only alpha
    // differs between the two colours, so a test can read the fade from alpha alone. The world
    // owns the objects, and the returned reference ends with the root.
    Skill::SimpleDangerHint& MakeStrip() {
        Engine::SceneObject& root = world.CreateObject("hint");
        Engine::SceneObject& strip = world.CreateObject("strip", &root);
        auto& hint = root.AddComponent<Skill::SimpleDangerHint>();
        hint.hintSprite = &strip.AddComponent<Engine::ShapeRenderer>();
        hint.startColor = Engine::Color{1.0f, 0.0f, 0.0f, 0.2f};
        hint.endColor = Engine::Color{1.0f, 0.0f, 0.0f, 1.0f};
        return hint;
    }
};

TEST_F(TelegraphTest, AStripSpansStartToEndLiftedAndKeepsItsWidth) {
    Skill::SimpleDangerHint& hint = MakeStrip();
    hint.SetWidth(1.5f);
    hint.StartShow(glm::vec3(0.0f, 0.0f, 10.0f), glm::vec3(0.0f, 0.0f, 4.0f), 1.0f);
    Engine::Transform& strip = hint.hintSprite->GetTransform();
    // From z = 10 to z = 4 the strip is 6 long, which goes into its local y scale, and its centre
    // lies at z = 7. Width is the x scale and has to survive StartShow, which comes after
    // SetWidth.
    EXPECT_FLOAT_EQ(strip.LocalScale().y, 6.0f);
    EXPECT_FLOAT_EQ(strip.LocalScale().x, 1.5f);
    const glm::vec3 centre = strip.Position();
    EXPECT_NEAR(centre.y, 0.1f, 1e-5f);
    EXPECT_NEAR(centre.z, 7.0f, 1e-5f);
}

TEST_F(TelegraphTest, APausedGameHoldsTheStripAtItsStartColour) {
    Skill::SimpleDangerHint& hint = MakeStrip();
    // The hint destroys its root when its time is up, so only this handle can be asked afterwards;
    // the hint reference may be read only while it is true.
    const Engine::Ref<Engine::SceneObject> root(&hint.GetSceneObject());
    world.GetTime().timeScale = 0.0f;
    hint.StartShow(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 2.0f), 2.0f);
    Frames(60);
    ASSERT_TRUE(root);
    EXPECT_FLOAT_EQ(hint.hintSprite->color.a, 0.2f);
    world.GetTime().timeScale = 1.0f;
    // 2 s are 120 frames, and five more leave room for the removal. Had the 60 paused frames
    // counted, the strip would have been half way by now.
    Frames(125);
    EXPECT_FALSE(root) << "the strip removes itself after its time";
}

TEST_F(TelegraphTest, AnAimObjectShowsForNoTimeAndOnlyTheStripRemovesItself) {
    Game::BaseHero& hero = SpawnHero();
    hero.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 2.0f));
    RecordingProcess process;
    process.creature = &SpawnEnemy(10);  // bound to a caster of the run, as a cast is
    // This strip has no sprite assigned, so showing and removing it must work without one.
    Engine::ObjectTemplate strip(
        "Strip", [](Engine::SceneObject& root) { root.AddComponent<Skill::SimpleDangerHint>(); });
    Engine::ObjectTemplate line("Line", [](Engine::SceneObject& root) {
        root.AddComponent<Skill::DangerHintLineRenderer>().lineRenderer =
            &root.AddComponent<Engine::LineRenderer>();
    });
    process.CreateAimObj(glm::vec3(0.0f, 0.0f, 8.0f), strip, glm::vec3(0.0f, 0.0f, -1.0f),
                         glm::vec3(0.0f));
    process.CreateAimObj(glm::vec3(0.0f, 0.0f, 8.0f), line, glm::vec3(0.0f, 0.0f, -1.0f),
                         glm::vec3(0.0f, 0.15f, 0.0f));
    Frames(2);
    auto* lineHint = world.FindFirstActive<Skill::DangerHintLineRenderer>();
    EXPECT_EQ(world.FindFirstActive<Skill::SimpleDangerHint>(), nullptr);
    ASSERT_NE(lineHint, nullptr);
    // The start is the position passed in, z = 8, and not that of the bound enemy; the end is the
    // hero at z = 2. Both points are raised to y = 0.5.
    EXPECT_EQ(lineHint->lineRenderer->Positions(),
              (std::vector<glm::vec3>{{0.0f, 0.5f, 8.0f}, {0.0f, 0.5f, 2.0f}}))
        << "the line is drawn from the attacker to the hero";
    // The object itself sits half way between the two ends, (8 + 2) / 2 = 5, at the height of the
    // offset passed last.
    EXPECT_NEAR(lineHint->GetTransform().Position().z, 5.0f, 1e-5f);
    EXPECT_NEAR(lineHint->GetTransform().Position().y, 0.15f, 1e-5f);
}

}  // namespace

}  // namespace Quarn::CreatureTest
