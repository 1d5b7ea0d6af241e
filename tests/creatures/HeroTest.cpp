// The hero: volleys, targeting, health through the sheet and the death path.
#include <string>
#include <vector>

#include "WeaponFixture.h"
#include "framework/events/BusEvents.h"
#include "framework/events/SubscriptionList.h"
#include "run/formula/GameFormula.h"

namespace Quarn::CreatureTest {

namespace {

// Writes down the death-path events the hero sends.
class BusRecorder : public Engine::Component {
public:
    // The handlers append just the event's name, so `sent` keeps the order in which the events
    // arrived, and the death cases compare that order too.
    void OnCreate() override {
        subscriptions_.Add(Bus::Subscribe<Bus::GameOver>(this, &BusRecorder::OnGameOver));
        subscriptions_.Add(Bus::Subscribe<Bus::YouAreDead>(this, &BusRecorder::OnDead));
        subscriptions_.Add(Bus::Subscribe<Bus::ReviveByAbility>(this, &BusRecorder::OnRevive));
        subscriptions_.Add(Bus::Subscribe<Bus::OpenRevivePanel>(this, &BusRecorder::OnPanel));
    }
    void OnGameOver(Event::EventArgs&) { sent.push_back("GameOver"); }
    void OnDead(Event::EventArgs&) { sent.push_back("YouAreDead"); }
    void OnRevive(Event::EventArgs&) { sent.push_back("ReviveByAbility"); }
    void OnPanel(Event::EventArgs&) { sent.push_back("OpenRevivePanel"); }
    std::vector<std::string> sent;

private:
    // Declared after `sent` and so destroyed before it: the subscriptions go while the vector
    // their handlers write to still exists.
    Quarn::Event::SubscriptionList subscriptions_;
};

// The projectile templates append an arrow to the lists below when the pool builds it, but not
// when the pool hands an old one back. `shot` therefore holds the new arrows of the last volley,
// and an empty `arrows` after a volley means that an old arrow was reused.
class HeroTest : public WeaponFixture {
protected:
    /// The hero with a normal attack that shoots arrows from the test template.
    Game::BaseHero& ArcherHero(float flySpeed = 1.0f) {
        // This attack is the hero's single skill, so it sits at index 0, which is where Volley
        // looks for it.
        auto attack = MakeSkill("NormalAttack", {{SkillCDType::Time, 1.0f}});
        attack->castObj = ProjectileTemplate<Game::BasicArrow>("Arrow", &arrows);
        attack->flySpeed = flySpeed;
        attack->atkRange = 30.0f;
        Game::BaseHero& hero = SpawnHero({attack});
        hero.bigArrowPrefab =
            ProjectileTemplate<Game::BigArrow, Game::BasicArrow>("BigArrow", &bigArrows);
        return hero;
    }
    /// The x of each arrow's direction, in volley order (big arrows too).
    std::vector<float> DirectionsX() const {
        std::vector<float> xs;
        for (Game::BasicArrow* arrow : shot) {
            xs.push_back(arrow->curDir.x);
        }
        return xs;
    }
    // Casts the attack directly, without waiting for its one-second cooldown, so two volleys can
    // follow each other with no frame between. The lists are read straight after the cast, which
    // relies on the arrows being shot before CastSkill returns.
    void Volley(Game::BaseHero& hero) {
        arrows.clear();
        bigArrows.clear();
        hero.CastSkill(hero.Skills()[0].get()).Detach();
        shot.clear();
        // Volley order: the pool builds each arrow as it is shot.
        std::size_t a = 0;
        std::size_t b = 0;
        for (std::size_t i = 0; i < arrows.size() + bigArrows.size(); ++i) {
            // Merges the two lists back into one volley. With five arrows and `bigIndex` 2 the
            // result is a0, a1, big, a2, a3. The check on `b` comes first, so a volley with no new
            // big arrow takes all its places from `arrows`.
            const bool big = b < bigArrows.size() && static_cast<int>(i) == bigIndex;
            shot.push_back(big ? bigArrows[b++] : arrows[a++]);
        }
    }

    std::vector<Game::BasicArrow*> arrows;
    std::vector<Game::BasicArrow*> bigArrows;
    std::vector<Game::BasicArrow*> shot;
    // -1 matches no place, which suits volleys without a big arrow. A test that turns the big
    // arrow on sets the real index before it calls Volley.
    int bigIndex = -1;
};

// In both cases the straight arrow and the big one share the place (count - 1) / 2 in whole
// numbers: 4 / 2 = 2 of five and 3 / 2 = 1 of four. Neighbours lie 0.015 apart in x, so the even
// volley has one more arrow on the negative side.
struct VolleyCase {
    const char* name;
    int count;
    int bigIndex;
    std::vector<float> xs;
};

class VolleyTest : public HeroTest, public ::testing::WithParamInterface<VolleyCase> {};

TEST_P(VolleyTest, ArrowsFanOutAroundTheMiddleAndTheBigOneTakesItsTurn) {
    const VolleyCase& c = GetParam();
    run->m_PlayerData().NormalAtk_UnitCount.SetValue(c.count);
    Game::BaseHero& hero = ArcherHero();
    hero.TriggerBigArrow(true);
    bigIndex = c.bigIndex;
    // Volley merges by this same index, so the hero's own answer is compared with it first;
    // otherwise the x values below could be matched to the wrong arrows.
    EXPECT_EQ(hero.GetBigArrowIdx(c.count), c.bigIndex);
    int volleys = 0;
    hero.OnArrowShoot.Add([&volleys] { ++volleys; });
    Volley(hero);
    // The event stands for a volley, not for an arrow: five arrows still raise it once.
    EXPECT_EQ(volleys, 1);
    EXPECT_EQ(bigArrows.size(), 1u);
    // Fatal on a mismatch, because the loop below indexes the expected values by the number of
    // arrows shot.
    ASSERT_EQ(shot.size(), c.xs.size());
    const std::vector<float> xs = DirectionsX();
    for (std::size_t i = 0; i < xs.size(); ++i) {
        EXPECT_NEAR(xs[i], c.xs[i], 1e-6f) << "arrow " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VolleyTest,
    ::testing::Values(VolleyCase{"Five", 5, 2, {0.03f, 0.015f, 0.0f, -0.015f, -0.03f}},
                      VolleyCase{"Four", 4, 1, {0.015f, 0.0f, -0.015f, -0.03f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeroTest, AFastArrowIsCappedAtTwentyFourPlusTheForwardSpeed) {
    Game::BaseHero& hero = ArcherHero(100.0f);
    Volley(hero);
    ASSERT_EQ(shot.size(), 1u);
    // The attack asks for 100, far over the cap, so 24 is what remains of it. The forward speed is
    // added after the cap and is not cut by it.
    EXPECT_FLOAT_EQ(shot[0]->speedForward, 24.0f + run->Formula().GetPlayerSpeedForward());
    EXPECT_FLOAT_EQ(shot[0]->lifeDistance, 15.0f);
}

TEST_F(HeroTest, AnAimedVolleyFliesAtTheTargetAndStraightWithoutOne) {
    Game::BaseHero& hero = ArcherHero();
    // The change is made on a copy, and Init then gives the hero a skill list with that copy at
    // index 0. The config the hero was spawned with keeps its aim type.
    auto aimed = std::make_shared<Skill::SkillConfig>(hero.Skills()[0]->config());
    aimed->aimType = Skill::AimType::AttackTarget;
    hero.Init(MakeCreature(0, {aimed}), 1.0f, 1.0f);
    Volley(hero);
    ASSERT_EQ(shot.size(), 1u);
    EXPECT_EQ(shot[0]->curDir, glm::vec3(0.0f, 0.0f, 1.0f));
    BodyEnemy(100, glm::vec3(3.0f, 0.0f, 4.0f));
    // Opens the search by hand. Left alone, the hero picks its first target a second after Init,
    // but no frame passes here.
    hero.startFindTarget = true;
    hero.UpdateAttackTarget();
    Volley(hero);
    // The first arrow is still in flight, so this volley has to build another one and `shot` is
    // filled again.
    ASSERT_EQ(shot.size(), 1u);
    // The direction is the plain offset to the enemy, with a length of 5 here, so a reader of
    // `curDir` can't take it for a unit vector.
    EXPECT_EQ(shot[0]->curDir, glm::vec3(3.0f, 0.0f, 4.0f));
}

TEST_F(HeroTest, EachArrowStartsFromItsTemplatesTurnAndTurnsFurtherWhereItFlies) {
    Game::BaseHero& hero = ArcherHero();
    auto turned = std::make_shared<Skill::SkillConfig>(hero.Skills()[0]->config());
    // A model lying on its side: a quarter turn about the flight axis.
    turned->castObjRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    turned->aimType = Skill::AimType::AttackTarget;
    hero.Init(MakeCreature(0, {turned}), 1.0f, 1.0f);
    BodyEnemy(100000, glm::vec3(4.0f, 0.0f, 4.0f));
    hero.startFindTarget = true;
    hero.UpdateAttackTarget();
    Volley(hero);
    ASSERT_EQ(shot.size(), 1u);
    Game::BasicArrow* arrow = shot[0];
    const glm::vec3 aim = glm::normalize(glm::vec3(1.0f, 0.0f, 1.0f));
    // The first round checks a newly built arrow, the second the same arrow back from the pool.
    // Were the aim added to the rotation left from the last flight, the second round would point
    // 45 degrees too far and the dot product would drop to about 0.71.
    for (int volley = 0; volley < 2; ++volley) {
        const Engine::Transform& t = arrow->GetTransform();
        EXPECT_NEAR(glm::dot(t.Forward(), aim), 1.0f, 1e-4f) << "volley " << volley;
        // The quarter turn about z carries the model's x axis to up, and turning towards the aim
        // about the vertical leaves it there. Applying the two turns in the other order would tilt
        // the model.
        EXPECT_NEAR(
            glm::dot(t.Rotation() * glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.0f, 1.0f, 0.0f)), 1.0f,
            1e-4f)
            << "the side of the model stays up, volley " << volley;
        // The arrow must be ended and given frames to reach the pool, or the next volley would
        // build a new one.
        arrow->DestroyProjectile();
        Frames(2);
        Volley(hero);
        ASSERT_TRUE(arrows.empty()) << "the next volley reuses the arrow, and turns it anew";
        ASSERT_FALSE(arrow->HasEnded());
    }
}

TEST_F(HeroTest, ArrowsComeBackToThePoolAndAreReused) {
    Game::BaseHero& hero = ArcherHero();
    hero.SetEnabled(false);  // only the volleys of the test
    BodyEnemy(100000, glm::vec3(0.0f, 0.0f, 4.0f));
    Volley(hero);
    ASSERT_EQ(arrows.size(), 1u);
    Game::BasicArrow* first = arrows[0];
    Frames(90);
    EXPECT_TRUE(first->HasEnded());
    Volley(hero);
    EXPECT_TRUE(arrows.empty()) << "no new arrow was built";
    EXPECT_FALSE(first->HasEnded()) << "the returned arrow flies again";
}

TEST_F(HeroTest, TheFirstTargetIsChosenOneRealSecondAfterInitEvenPaused) {
    // The enemies come first: their spawns take frames, and the second counts from the hero's.
    Game::BaseEnemy& behind = BodyEnemy(10, glm::vec3(0.0f, 0.0f, -1.0f));
    // The distances are 1 for `behind`, about 3.16 for `near` and 9 for `far`. The closest enemy
    // is passed over because it stands behind the hero, so `near` comes first and `far` follows
    // it.
    Game::BaseEnemy& far = BodyEnemy(10, glm::vec3(0.0f, 0.0f, 9.0f));
    Game::BaseEnemy& near = BodyEnemy(10, glm::vec3(1.0f, 0.0f, 3.0f));
    (void)behind;
    Game::BaseHero& hero = SpawnHero();
    std::vector<Creature::Creature*> heard;
    hero.onAttackTargetChange.Add([&heard](Creature::Creature* t) { heard.push_back(t); });
    world.GetTime().timeScale = 0.0f;
    // At 60 frames a second, 59 frames stop just short of the second and two more pass it, which
    // leaves a frame of slack on both sides.
    Frames(59);
    EXPECT_EQ(hero.attackTarget(), nullptr);
    Frames(2);
    EXPECT_EQ(hero.attackTarget(), &near);
    near.OnHealthValueChange.Invoke(nullptr, {}, -10, false, false);
    EXPECT_EQ(hero.attackTarget(), &far) << "a dead target is replaced at once";
    EXPECT_EQ(heard, (std::vector<Creature::Creature*>{&near, &far}));
}

TEST_F(HeroTest, TheLastTargetsDeathIsToldSoSummonsStopAimingAtIt) {
    Game::BaseHero& hero = SpawnHero();
    Game::BaseEnemy& only = BodyEnemy(10, glm::vec3(0.0f, 0.0f, 3.0f));
    std::vector<Creature::Creature*> heard;
    hero.onAttackTargetChange.Add([&heard](Creature::Creature* t) { heard.push_back(t); });
    Frames(61);
    ASSERT_EQ(hero.attackTarget(), &only);
    only.OnHealthValueChange.Invoke(nullptr, {}, -10, false, false);
    EXPECT_EQ(hero.attackTarget(), nullptr);
    // Listeners get a null target when nobody is left to aim at, so they have to accept null.
    EXPECT_EQ(heard, (std::vector<Creature::Creature*>{&only, nullptr}));
}

struct HealCase {
    const char* name;
    // The hero starts with 200. A heal of 3 at rate 1.5 is 4.5 and rounds to 4, while 5 gives 7.5
    // and rounds to 8; rounding halves up would make the first 205. A loss of 10 stays 10, not 15.
    std::int64_t change;
    float healRate;
    std::int64_t health;
};

class HeroHealthTest : public HeroTest, public ::testing::WithParamInterface<HealCase> {};

TEST_P(HeroHealthTest, HealsScaleByHealRateAndRoundHalfToEven) {
    run->m_PlayerData().HealRate.SetValue(GetParam().healRate);
    Game::BaseHero& hero = SpawnHero();
    hero.OnHealthValueChange.Invoke(nullptr, Game::DamageOrigin::Scroll_Heal, GetParam().change,
                                    false, false);
    EXPECT_EQ(run->m_PlayerData().Health.Value(), GetParam().health);
    EXPECT_EQ(hero.CurrentHealth(), GetParam().health);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeroHealthTest,
                         ::testing::Values(HealCase{"ThreeTimesOneAndAHalf", 3, 1.5f, 204},
                                           HealCase{"FiveTimesOneAndAHalf", 5, 1.5f, 208},
                                           HealCase{"DamageIgnoresHealRate", -10, 1.5f, 190}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeroTest, DamageRaisesTheRunsHurtEventWithTheNegativeChange) {
    Game::BaseHero& hero = SpawnHero();
    std::vector<float> hurts;
    run->OnPlayerGetHurt.Add(
        [&hurts](Game::DamageOrigin, float change, bool, bool) { hurts.push_back(change); });
    hero.OnHealthValueChange.Invoke(nullptr, Game::DamageOrigin::EnemyAttack, -10, false, false);
    // A change of zero is no hurt: the list below still holds the first hit alone.
    hero.OnHealthValueChange.Invoke(nullptr, Game::DamageOrigin::EnemyAttack, 0, false, false);
    EXPECT_EQ(hurts, std::vector<float>{-10.0f});
}

struct DeathCase {
    const char* name;
    int reviveTimes;
    std::vector<std::string> sent;
};

class HeroDeathTest : public HeroTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(HeroDeathTest, SeveralHitsOnOneFrameRunTheDeathPathOnce) {
    auto& recorder = world.CreateObject("recorder").AddComponent<BusRecorder>();
    run->m_PlayerData().ReviveTimes.SetValue(GetParam().reviveTimes);
    Game::BaseHero& hero = SpawnHero();
    for (int i = 0; i < 3; ++i) {
        // From 200 health the first hit leaves 50, the second kills, and the third strikes a hero
        // who is already dead. That third hit must send nothing more.
        hero.OnHealthValueChange.Invoke(nullptr, Game::DamageOrigin::EnemyAttack, -150, false,
                                        false);
    }
    EXPECT_EQ(recorder.sent, GetParam().sent);
    EXPECT_EQ(run->m_PlayerData().ReviveTimes.Value(), 0) << "a revive by ability spends one";
    // A revive restores health and the hero gains as many revives again; the next death runs
    // the path again.
    run->m_PlayerData().Health.SetValue(100);
    run->m_PlayerData().ReviveTimes.SetValue(GetParam().reviveTimes);
    // Exactly the 100 health restored above, so reaching zero is enough to die. The recorder is
    // not cleared, hence twice the events in total.
    hero.OnHealthValueChange.Invoke(nullptr, Game::DamageOrigin::EnemyAttack, -100, false, false);
    EXPECT_EQ(recorder.sent.size(), 2 * GetParam().sent.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeroDeathTest,
    ::testing::Values(DeathCase{"NoReviveLeft", 0, {"YouAreDead"}},
                      DeathCase{"OneReviveLeft", 1, {"ReviveByAbility", "OpenRevivePanel"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeroTest, TouchingAnEnemyKillsItAndHurtsTheHeroByItsHealthLeft) {
    Game::BaseHero& hero = SpawnHero();
    auto& body = hero.GetSceneObject().AddComponent<Engine::SphereCollider>();
    body.SetRadius(0.5f);
    body.SetTrigger(true);
    // At 10 units a second the hero covers the 3 units to the enemy in about 18 frames, well
    // within the 30 run below.
    hero.GetSceneObject().AddComponent<Engine::PhysicsBody>().SetVelocity(
        glm::vec3(0.0f, 0.0f, 10.0f));
    Game::BaseEnemy& enemy = BodyEnemy(30, glm::vec3(0.0f, 0.0f, 3.0f));
    int deaths = 0;
    enemy.OnEnemyDeath.Add([&deaths](Game::BaseEnemy*) { ++deaths; });
    Frames(30);
    EXPECT_EQ(deaths, 1);
    // The unhurt enemy had 30 health left, and 200 - 30 = 170.
    EXPECT_EQ(run->m_PlayerData().Health.Value(), 170);
}

}  // namespace

}  // namespace Quarn::CreatureTest
