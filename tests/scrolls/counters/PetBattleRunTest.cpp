// Deployed pets fighting in the run scene as the game builds it: the pets' battle scrolls are
// granted at the start, their shots hit with the hero's formulas or a curse's true damage, the
// passive and the roar buff the hero, a passive taken away gives back what it took, and the
// revive scroll agrees with the death panel on the revives left.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "creatures/CreatureConfig.h"
#include "creatures/IWeapon.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "creatures/hero/PlayerMoveManager.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "framework/tables/TableSource.h"
#include "run/GameManager.h"
#include "run/PetConfig.h"
#include "run/PlayData.h"
#include "run/PlayerData.h"
#include "run/buffs/TempBuffManager.h"
#include "run/formula/GameFormula.h"
#include "run/pets/BasePet.h"
#include "run/pets/PetManager.h"
#include "run/status/AbnormalStatusManager.h"
#include "run/weapons/Projectile.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollManager.h"
#include "scrolls/counters/CounterScrolls.h"
#include "scrolls/petbattle/PetBattleScrolls.h"
#include "tests/app/RunSceneFixture.h"

namespace Quarn::Game {
namespace {

// The game's own tables are read from the source tree, so the tests do not depend on the folder
// they are started in.
const std::filesystem::path kData = std::filesystem::path(QUARN_SOURCE_DIR) / "data";

// A file that cannot be opened leaves a stream with nothing to read, on which the parser throws,
// so a wrong path ends the test during set-up.
nlohmann::ordered_json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::ordered_json::parse(in);
}

// The weapon kind a pet shot's damage is computed with, for the hand-computed expectation.
class KindOf final : public IWeapon {
public:
    explicit KindOf(WeaponKind kind) : kind_(kind) {}
    // The hooks are empty because this object never strikes; it only tells the damage formula
    // which weapon kind to use.
    void OnHitEnemy(BaseEnemy*, std::int64_t, bool, bool) override {}
    void OnKillEnemy(BaseEnemy*) override {}
    float GetHealMulti() override { return 0.0f; }
    WeaponKind Kind() const override { return kind_; }

private:
    WeaponKind kind_;
};

// One health change that a pet's shot caused. The pointer only identifies the enemy and does not
// own it; damage is stored as the negative change it arrives as.
struct PetHit {
    BaseEnemy* enemy;
    WeaponKind kind;
    std::int64_t change;
};

// Holds the scroll and pet tables, which SetUp loads and links. StartWith writes the pets into the
// save and plays into the run, Meet puts an enemy before the hero and records the pet hits on it,
// and HitsOn filters that record. Scroll tuning belongs before StartWith, because the pets'
// scrolls are granted while the run starts.
class PetBattleRunTest : public Testing::RunSceneFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        TableSource scrollSource{"scroll_container.json"};
        catalogue = Game::ScrollContainer::Load(ReadJson(kData / "config/scroll_container.json"),
                                                scrollSource);
        catalogue.InitDict();
        TableSource petSource{"pet_config.json"};
        pets = PetConfig::Load(ReadJson(kData / "config/pet_config.json"), petSource);
        // Has to follow both loads, since it ties the pets to the scrolls of this very catalogue.
        pets.LinkBattleEffects(catalogue);
    }

    /// Deploys the pets at their levels and plays until the run has started with them.
    void StartWith(const std::vector<std::pair<std::string, int>>& deployed) {
        Common::GameSave& save = StartPastLogin();
        for (std::size_t slot = 0; slot < deployed.size(); ++slot) {
            // Levels and slots go into the save before the scene is played, so the run finds the
            // pets already deployed. Slots are filled from 0 in the order given.
            save.Pet_Level.Set(deployed[slot].first, deployed[slot].second);
            save.Pet_Slot.Set(static_cast<std::int32_t>(slot), deployed[slot].first);
        }
        // The tables are handed over as soon as the run scene has loaded, from a listener added
        // before play begins; waiting for the started run would be too late for the scrolls
        // granted on the way.
        World().GetSceneManager().sceneLoaded.Add([this](Engine::Scene& scene, Engine::LoadMode) {
            if (scene.Name() == "PrototypeScene") {
                // The manager gets the address of the fixture's catalogue, so what a test tunes
                // through Scroll is what the run uses.
                ScrollManager::Instance()->SetCatalogue(&catalogue);
                PetManager::Instance()->petConfig = &pets;
            }
        });
        // A fatal assertion in a helper only leaves that helper; the wrapper makes this function
        // stop too.
        ASSERT_NO_FATAL_FAILURE(PlayUntilStarted());
        // Pets may still be spawning when the run has started, so up to 30 more frames are allowed
        // for them.
        ASSERT_TRUE(driver->RunUntil([] { return !PetManager::Instance()->IsSpawning(); }, 30));
        // The fixture's world is one node with its end just ahead: the hero stays put.
        auto* mover =
            Hero().GetSceneObject().GetComponentInParent<Creature::Enemy::PlayerMoveManager>();
        ASSERT_NE(mover, nullptr);
        mover->SetPause(true);
        Run().m_PlayerData().NormalAtk_UnitCount.SetValue(0);  // the hero's arrows keep out of it
    }

    GameManager& Run() { return *GameManager::Instance(); }
    BaseHero& Hero() { return *Run().GameData().Hero(); }
    ScrollManager& Scrolls() { return *ScrollManager::Instance(); }
    // Hands out the catalogue's own object, not a copy, so a changed field takes effect in the
    // run. T must be the scroll's real class, or the cast gives null and the check names the
    // scroll.
    template <class T>
    T& Scroll(const std::string& name) {
        auto* scroll = dynamic_cast<T*>(catalogue.GetByName(name)->Config.get());
        EXPECT_NE(scroll, nullptr) << name;
        return *scroll;
    }

    /// An enemy met ahead of the hero, as the spawn manager hands it to the run.
    BaseEnemy& Meet(const glm::vec3& offset, std::int32_t health,
                    Enemy::EnemyType type = Enemy::EnemyType::NormalEnemy) {
        // Each enemy gets a config of its own, so its health can differ from that of the others.
        auto config = std::make_shared<Creature::CreatureConfig>();
        config->ID = "dummy";
        config->MaxHealth = health;
        Engine::SceneObject& object = World().CreateObject("Enemy");
        // The offset counts from where the hero stands now, not from the origin of the world.
        object.GetTransform().SetPosition(Run().GetHeros()->GetTransform().Position() + offset);
        object.AddComponent<Engine::BoxCollider>().SetSize(glm::vec3(0.8f));
        auto& statuses = object.AddComponent<AbnormalStatusManager>();
        statuses.Init(&Run());
        auto& enemy = object.AddComponent<BaseEnemy>();
        // The status manager and the run are set before Init, so the enemy has both when it is
        // initialised.
        enemy.castedStatusManager = &statuses;
        enemy.gameManager = &Run();
        enemy.Init(config, 1.0f, 1.0f);
        enemy.InitType(type);
        Run().GameData().AddEnemy(&enemy);
        BaseEnemy* self = &enemy;
        // The listener outlives this call, so it keeps its own pointer to the enemy to tell later
        // whose health changed.
        enemy.OnHealthValueChange.Add(
            [this, self](IWeapon* weapon, DamageOrigin, std::int64_t change, bool, bool) {
                // A pet's shot stands for a weapon kind; the hero's own shots are projectiles.
                if (weapon != nullptr && dynamic_cast<Projectile*>(weapon) == nullptr) {
                    // A change that comes without a weapon has no kind to store and is left out
                    // too.
                    petHits.push_back({self, weapon->Kind(), change});
                }
            });
        // Announced last, when the enemy is complete, listed and listened to; a scroll that
        // answers the spawn with a shot then finds a valid target, and its hit is recorded.
        Run().OnGenerateEnemy.Invoke(&enemy);
        return enemy;
    }
    // Returns a copy in the order the hits came, so a caller can go through it while the run adds
    // more.
    std::vector<PetHit> HitsOn(const BaseEnemy* enemy) const {
        std::vector<PetHit> found;
        for (const PetHit& hit : petHits) {
            if (hit.enemy == enemy) {
                found.push_back(hit);
            }
        }
        return found;
    }

    // Declared before the pets, and so destroyed after them, because they are linked to it.
    ScrollContainer catalogue;
    PetConfig pets;
    std::vector<PetHit> petHits;
};

TEST_F(PetBattleRunTest, ThePupTheHedgehogAndTheStormCatShootAndCurse) {
    ASSERT_NO_FATAL_FAILURE(
        StartWith({{"Pet_Pup", 10}, {"Pet_Hedgehog", 1}, {"Pet_StormCat", 25}}));
    // The test grants nothing itself; owning these scrolls must follow from the deployed pets
    // alone.
    for (const char* name : {"Pet_FireBreath", "Pet_Thunder", "Pet_StormCurse"}) {
        EXPECT_TRUE(Scrolls().ContainScroll(catalogue.GetByName(name)->Config.get())) << name;
    }
    EXPECT_FLOAT_EQ(Scroll<PetEnconterAttackScroll>("Pet_FireBreath").damageRatio(), 0.9f)
        << "level 10: one increase";
    EXPECT_FLOAT_EQ(Scroll<PetIntervalAttackScroll>("Pet_Thunder").damageRatio(), 0.5f);
    EXPECT_FLOAT_EQ(Scroll<PetCurseEnemyScroll>("Pet_StormCurse").damageRatio(), 0.07f)
        << "level 25: two increases";

    // Health far beyond what the shots take, so the enemy outlives the test and can be checked
    // again at its end.
    BaseEnemy& first = Meet({0.0f, 0.0f, 5.0f}, 1000000000);
    // Waits up to 600 frames. The encounter attack gives one of the three hits, so the interval
    // attack must have struck at least twice.
    ASSERT_TRUE(driver->RunUntil([&] { return HitsOn(&first).size() >= 3; }, 600));
    KindOf arrow(WeaponKind::Arrow);
    KindOf sword(WeaponKind::Sword);
    // The expected damage comes from the run's own formula with the pet's ratio as its last
    // argument, so it follows the hero's stats instead of a fixed number.
    const std::int64_t pup = Run().Formula().GetEnemyHurtDmg(&arrow, &first, false, false, 0.9f);
    const std::int64_t hedgehog =
        Run().Formula().GetEnemyHurtDmg(&sword, &first, false, false, 0.5f);
    int pupShots = 0;
    for (const PetHit& hit : HitsOn(&first)) {
        // The kind tells the pets apart: the pup's shots count as arrows and the hedgehog's as
        // swords.
        if (hit.kind == WeaponKind::Arrow) {
            ++pupShots;
            EXPECT_EQ(hit.change, -pup) << "the hero's arrow damage x 0.9";
        } else {
            EXPECT_EQ(hit.kind, WeaponKind::Sword);
            EXPECT_EQ(hit.change, -hedgehog) << "the hero's sword damage x 0.5";
        }
    }
    EXPECT_EQ(pupShots, 1) << "the encounter attack strikes each new enemy once";

    // With 100000 health the curse is exactly 7000, a number by which it can be told from the
    // other pets' hits.
    BaseEnemy& boss = Meet({0.5f, 0.0f, 6.0f}, 100000, Enemy::EnemyType::LevelBoss);
    // The boss is held unready for 180 frames while the pets may already shoot at it; only the
    // curse has to wait.
    boss.isReady = false;
    driver->RunFrames(180);
    for (const PetHit& hit : HitsOn(&boss)) {
        EXPECT_NE(hit.change, -7000) << "no curse before the boss is ready";
    }
    boss.isReady = true;
    // The other pets may hit in the meantime, so the wait looks for the curse's amount and not for
    // a number of hits.
    ASSERT_TRUE(driver->RunUntil(
        [&] {
            for (const PetHit& hit : HitsOn(&boss)) {
                if (hit.change == -7000) {
                    return true;
                }
            }
            return false;
        },
        400));
    // As long again as the wait above allowed, which gives a second curse time to show before the
    // hits are counted.
    driver->RunFrames(400);
    int curses = 0;
    for (const PetHit& hit : HitsOn(&boss)) {
        curses += hit.change == -7000 ? 1 : 0;
    }
    EXPECT_EQ(curses, 1) << "0.07 x 100000 as true damage, once per boss";
    for (const PetHit& hit : HitsOn(&first)) {
        EXPECT_NE(hit.change, -7000) << "a reused shot carries no curse damage";
    }
}

TEST_F(PetBattleRunTest, TheFoxCharmsTheDragonlingRoarsAndTheOwlThrowsThree) {
    // The fox's passive on a multiplying key: taken away, it gives back exactly what it took.
    auto& charm = Scroll<PetPassiveBuffScroll>("Pet_FoxCharm");
    // Changed before the start, since the charm is granted on the way into the run. Base 0.8
    // without an increase makes the expected factor 0.8 at any level.
    charm.buffKey = "DefMultiplier";
    charm.keyValueBase = 0.8f;
    charm.keyValueIncrease = 0.0f;
    ASSERT_NO_FATAL_FAILURE(StartWith({{"Pet_Fox", 1}, {"Pet_Dragonling", 1}, {"Pet_SnowOwl", 1}}));
    PlayerData& sheet = Run().m_PlayerData();
    // A second sheet built from the same save shows what the defence is without the charm.
    const PlayerData fresh(*Main::MainManager::Instance()->GameSaveManager()->SaveData());
    EXPECT_NEAR(sheet.DefMultiplier.Value(), fresh.DefMultiplier.Value() * 0.8f, 1e-6f);
    // The sheet has to return to its value from before the charm, so the factor 0.8 must be
    // undone, not merely no longer applied.
    Scrolls().RemoveEvent("Pet_FoxCharm");
    EXPECT_NEAR(sheet.DefMultiplier.Value(), fresh.DefMultiplier.Value(), 1e-6f);

    BaseEnemy& enemy = Meet({0.0f, 0.0f, 5.0f}, 1000000000);
    const float arrowFinal = sheet.NormalAtk_FinalAtkMultiplier.Value();
    ASSERT_TRUE(driver->RunUntil([&] { return HitsOn(&enemy).size() >= 3; }, 300));
    // The wait ends at three or more, so this exact check also catches a fourth hit landing in the
    // same frame.
    EXPECT_EQ(HitsOn(&enemy).size(), 3u) << "three shards, one encounter";
    // Gives null while the roar's buff is not running, which lets the same lookup wait for both
    // its start and its end.
    auto roar = [] {
        return TempBuffManager::Instance()->FindBuff("Pet_Pet_Dragonling",
                                                     "NormalAtk_FinalAtkMultiplier");
    };
    // One second more than the 5 s the roar takes to come; the wait for its end below has the same
    // margin over 10 s.
    ASSERT_TRUE(driver->RunUntil([&] { return roar() != nullptr; }, 6 * 60)) << "after 5 s";
    EXPECT_NEAR(sheet.NormalAtk_FinalAtkMultiplier.Value(), arrowFinal + 0.2f, 1e-5f);
    BasePet* dragonling = PetManager::Instance()->GetPet("Pet_Dragonling");
    ASSERT_NE(dragonling, nullptr);
    bool shown = false;
    // The effect must be active, carry the right name and stand exactly at the pet's position; one
    // that is switched off does not count.
    for (Engine::SceneObject* object : Run().GetCastObjNode()->Children()) {
        shown = shown || (object->ActiveInHierarchy() && object->Name() == "PetRoar_Effect" &&
                          object->GetTransform().Position() ==
                              dragonling->GetSceneObject().GetTransform().Position());
    }
    EXPECT_TRUE(shown) << "the roar shows at the pet";
    ASSERT_TRUE(driver->RunUntil([&] { return roar() == nullptr; }, 11 * 60)) << "for 10 s";
    EXPECT_NEAR(sheet.NormalAtk_FinalAtkMultiplier.Value(), arrowFinal, 1e-5f);
}

TEST_F(PetBattleRunTest, PetsKeepFightingAfterARestartInPlace) {
    ASSERT_NO_FATAL_FAILURE(StartWith({{"Pet_Pup", 1}, {"Pet_Fox", 1}}));
    PlayerData& sheet = Run().m_PlayerData();
    // This value already holds the fox's charm. After the restart a second charm would put it
    // higher and a lost one lower.
    const float charmed = sheet.CritRate.Value();
    Run().GameRestart();
    // The restart spawns the pets anew, so the test waits for them again before it compares.
    ASSERT_TRUE(driver->RunUntil([] { return !PetManager::Instance()->IsSpawning(); }, 30));
    EXPECT_FLOAT_EQ(sheet.CritRate.Value(), charmed) << "the charm once, not twice or never";
    // Met after the restart, so a hit on it can only come from the pets as they are now.
    BaseEnemy& enemy = Meet({0.0f, 0.0f, 5.0f}, 1000000000);
    EXPECT_TRUE(driver->RunUntil([&] { return !HitsOn(&enemy).empty(); }, 300))
        << "the restart grants the pets' scrolls before the run's reset; they still shoot";
}

TEST_F(PetBattleRunTest, TheRevivesOfTheStrawAreTheOnesTheDeathPanelCounts) {
    ASSERT_NO_FATAL_FAILURE(StartWith({}));
    Testing::BusRecorder deaths;
    // Listens before the first death, so the recorded names cover every revive and the final
    // defeat.
    deaths.Listen(*Event::Dispatcher::Instance(), World(), {"ReviveByAbility", "YouAreDead"});
    auto& straw = Scroll<LifeStrawScroll>("LifeStraw");
    PlayerData& sheet = Run().m_PlayerData();
    const int before = sheet.ReviveTimes.Value();
    Scrolls().TriggerScroll(&straw);
    EXPECT_EQ(sheet.ReviveTimes.Value(), before + straw.addReviveTimes());
    // One death more than the revives there were before the straw. Ending at 0 means the straw
    // added exactly one and each death used one.
    for (int i = 0; i < before + 1; ++i) {
        // Takes 10 more than the health there is, so every blow is deadly whatever the revive gave
        // back.
        Hero().OnHealthValueChange.Invoke(nullptr, DamageOrigin::EnemyAttack,
                                          -(sheet.Health.Value() + 10), false, false);
        // The revive may take some frames; the next blow waits until the health is above zero
        // again.
        ASSERT_TRUE(driver->RunUntil([&] { return sheet.Health.Value() > 0; }, 120)) << i;
    }
    EXPECT_EQ(sheet.ReviveTimes.Value(), 0);
    // No revive is left now, so this death must be answered by the defeat event.
    Hero().OnHealthValueChange.Invoke(nullptr, DamageOrigin::EnemyAttack,
                                      -(sheet.Health.Value() + 10), false, false);
    std::vector<std::string> names = deaths.Names();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "YouAreDead");
    // Exactly one revive event for each death in the loop and none for the last, so the count of
    // the sheet and that of the panel agree.
    EXPECT_EQ(std::count(names.begin(), names.end(), "ReviveByAbility"), before + 1);
}

}  // namespace
}  // namespace Quarn::Game
