// A story run snapshotted after its nodes, killed, and resumed by a fresh app from the same
// folders; and a damaged record that resumes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/MainManager.h"
#include "creatures/hero/BaseHero.h"
#include "creatures/hero/PlayerMoveManager.h"
#include "creatures/skills/BaseSkill.h"
#include "creatures/skills/SkillConfig.h"
#include "engine/core/SceneManager.h"
#include "engine/render/fx/FxRenderer.h"
#include "framework/clock/TimeManager.h"
#include "framework/events/BusEvents.h"
#include "framework/events/SubscriptionList.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/OnlineSettings.h"
#include "framework/save/GameSave.h"
#include "run/FileSaveManager.h"
#include "run/GameManager.h"
#include "run/buffs/TempBuffManager.h"
#include "run/exp/ExpManager.h"
#include "run/weapons/FlySword.h"
#include "run/weapons/FlySwordDisplay.h"
#include "run/world/AreaPathRecorder.h"
#include "run/world/WorldGenerator.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollManager.h"
#include "tests/app/AppFixture.h"

namespace Quarn::Game {
namespace {

using Main::GameMode;

// An upgrade scroll: owning it gives the hero the "Shield" active skill, so the resumed hero
// has the skill whose cooldown the record gives back only if scrolls come back first.
class ShieldScroll : public BaseGameScroll {
public:
    using BaseGameScroll::BaseGameScroll;
    // A fresh pick and a recovery both end in Grant, so the hero gets the skill the same way in
    // either case.
    void OnTrigger() override { Grant(); }
    // Keeps the arguments so that the test can compare them with what GetSaveData gave before the
    // kill.
    void LoadRecover(int /*activeTimes*/, const ScrollExtraData& args) override {
        recoveredArgs = args;
        Grant();
    }
    // One 64-bit integer and one double, so the test can see that each value's type survives the
    // record as well as its number.
    ScrollExtraData GetSaveData() override { return {std::int64_t{3}, 2.5}; }
    void Remove(int) override {}
    void ResetValue() override {}

    // The function-local static is built on the first call and then shared, so the runs before and
    // after the kill use the same configuration.
    static std::shared_ptr<const Skill::SkillConfig> Skill() {
        static const auto config = [] {
            auto skill = std::make_shared<Skill::SkillConfig>();
            skill->skillName = "Shield";
            skill->skillType = Skill::SkillType::ActiveSkill;
            skill->CoolDownList = {{Skill::SkillCDType::Time, 20.0f}};
            return skill;
        }();
        return config;
    }
    ScrollExtraData recoveredArgs;

private:
    // Does nothing without a hero, and leaves a skill the hero already has alone, so a second
    // grant cannot replace it and lose its running cooldown.
    void Grant() {
        if (BaseHero* hero = GameManager::Instance()->GameData().Hero()) {
            Skill::BaseSkill* existing = nullptr;
            if (!hero->TryGetSkill("Shield", existing)) {
                hero->AddActiveSkill(Skill());
            }
        }
    }
};

// The app is built and dropped within a test, while the catalogue, the scroll and the settings
// belong to the fixture and outlive it. The helpers run in the order StartApp, PlayUntilStarted,
// HoldHero, ReachNode, KillApp, and then StartApp again for the resumed run.
class ResumeRunTest : public Testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The save is written encrypted: the keeper needs the cipher's IV setting.
        savedSettings = Network::OnlineSettings::Current();
        // A copy with one field changed, so the other settings stay as they were and the untouched
        // set can be put back in TearDown.
        Network::OnlineSettings settings = savedSettings;
        settings.cipherIv = "resumetestivabcd";
        Network::OnlineSettings::Install(settings);
        shield = std::make_shared<ShieldScroll>("ShieldScroll");
        shield->maxGetAmount = 1;
        ScrollData entry;
        entry.Name = "Shield";
        entry.Config = shield;
        catalogue.AllEvents.push_back(entry);
        catalogue.InitDict();
    }

    // The base fixture is torn down while the test's settings are still installed; the earlier
    // ones go back afterwards, so later tests do not inherit the IV.
    void TearDown() override {
        AppFixture::TearDown();
        Network::OnlineSettings::Install(savedSettings);
    }

    /// A fresh app over the fixture's folders, past an empty login, with a valid game clock
    /// and the save read from the store (a new one the first time).
    void StartApp() {
        // An ASSERT in a helper returns from that helper alone, so the tests wrap these calls in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        Build();
        app->Start();
        // An empty scene under the login's name lets the start-up reach it without any real login
        // content.
        World().GetSceneManager().RegisterScene("Login", [](Engine::Scene&) {});
        ASSERT_TRUE(RunUntilScene("Login"));
        Main::ServerTimeManager::Environment clock;
        // The device clock gives the same instant on every call, so the app before the kill and
        // the one after it read the same time.
        clock.deviceUtcNow = [] { return Framework::DateTime::FromUnixSeconds(1704888000); };
        Framework::TimeManager::Instance()->SetServerTimeEnvironment(clock);
        auto fetched = Framework::TimeManager::Instance()->Init();
        ASSERT_TRUE(
            driver->RunUntil([] { return Framework::TimeManager::Instance()->IsTimeValid(); }, 50));
        Root().GameSaveManager()->InitSave();
        ASSERT_NE(Save(), nullptr);
        // Added again for each app. It gives the scroll manager the test's catalogue whenever the
        // run scene loads, so the resumed run works with the same scroll object as the first. The
        // catalogue is passed by address and therefore lives in the fixture.
        World().GetSceneManager().sceneLoaded.Add([this](Engine::Scene& scene, Engine::LoadMode) {
            if (scene.Name() == "PrototypeScene") {
                ScrollManager::Instance()->SetCatalogue(&catalogue);
            }
        });
    }
    void PlayUntilStarted(GameMode mode) {
        // The flag is still true from an earlier run in the same test; left so, the wait below
        // would end at once.
        started = false;
        // Subscribed before the run is launched, so the event cannot pass unseen while the scene
        // loads.
        subscriptions_.Add(
            Event::Dispatcher::Instance()->Subscribe("GameStart", this, &ResumeRunTest::OnStarted));
        Root().PlayGame(mode, 1);
        ASSERT_TRUE(RunUntilScene("PrototypeScene"));
        ASSERT_TRUE(driver->RunUntil([this] { return started; }, 100));
        subscriptions_.Clear();
    }
    void OnStarted(Event::EventArgs&) { started = true; }
    /// This fixture's data has no chapter rows, so the world is one node with the end object
    /// just ahead: the hero is held so that the run does not end while nodes are driven by hand.
    void HoldHero() {
        // The mover is looked up from the hero's object upwards through its parents.
        auto* mover =
            Hero().GetSceneObject().GetComponentInParent<Creature::Enemy::PlayerMoveManager>();
        ASSERT_NE(mover, nullptr);
        mover->SetPause(true);
    }
    /// The world reaching a node: its building starts, then ends, then half a second passes.
    void ReachNode(AreaNode& node) {
        // Raises the generator's own events in place of a hero walking there, so whatever listens
        // to them reacts as in play. The node is passed by pointer and has to stay alive while the
        // frames run.
        WorldGenerator& world = *Run().GetWorldGenerator();
        world.OnStartCreateAreaNode.Invoke(node.ID, node.Level);
        world.OnEndCreateAreaNode.Invoke(&node, false);
        // Callers read the record as soon as this returns, so these frames have to cover the
        // writing of it.
        driver->RunFrames(40);
    }
    /// Writes the save as the keeper does and drops the app without any more saving.
    void KillApp() {
        // What the next app finds is what this save wrote. Once the app is dropped, pointers into
        // the run, such as its sheet, skills and swords, are dead; a test has to copy the values
        // it needs before calling this.
        ASSERT_EQ(Root().GameSaveManager()->SaveGame(), Common::SaveResult::Saved);
        driver.reset();
        app.reset();
    }
    // One node in each layer, linked in a line: "1_0" to "2_0" to "3_0", the last with no
    // successor. The outer index is one below the level, so tree[1][0] is node "2_0".
    static AreaTree ThreeLayers() {
        AreaTree tree(3);
        for (int layer = 0; layer < 3; ++layer) {
            AreaNode& node = tree[static_cast<std::size_t>(layer)].emplace_back(
                layer + 1, std::to_string(layer + 1) + "_0");
            node.EventType = EventType::Angel;
            if (layer < 2) {
                node.NextNodeIDList = {std::to_string(layer + 2) + "_0"};
            }
        }
        return tree;
    }

    /// The hero's flying swords in the order of its summons, once it has cast them.
    std::vector<FlySword*> Swords() {
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The swords exist only after the hero has cast them, hence the wait.
        EXPECT_TRUE(driver->RunUntil([this] { return Hero().startFindTarget; }, 200));
        std::vector<FlySword*> swords;
        for (const Engine::Ref<Summons>& summon : Hero().SummonsList()) {
            // The cast gives null for other kinds of summons and for a reference that has gone
            // empty, so both are passed over.
            if (auto* sword = dynamic_cast<FlySword*>(summon.Get())) {
                swords.push_back(sword);
            }
        }
        return swords;
    }

    // These four dereference without a check: the first two need a started app, the last two a run
    // whose scene has loaded.
    Main::MainManager& Root() { return *Main::MainManager::Instance(); }
    Common::GameSave* Save() { return Root().GameSaveManager()->SaveData(); }
    GameManager& Run() { return *GameManager::Instance(); }
    BaseHero& Hero() { return *Run().GameData().Hero(); }

    Network::OnlineSettings savedSettings;
    ScrollContainer catalogue;
    std::shared_ptr<ShieldScroll> shield;
    bool started = false;

    Quarn::Event::SubscriptionList subscriptions_;
};

// Plain copies, because the first run's objects are gone by the time of the comparison. The test
// fills it by position, so a change in the order of fields has to be made in both of its lists
// too.
struct Snapshot {
    std::int64_t health = 0;
    float speed = 0.0f;
    std::int64_t gold = 0;
    std::int32_t revives = 0;
    float crit = 0.0f;
    float def = 0.0f;
    float exp = 0.0f;
    float shieldCD = 0.0f;
    float shieldFullCD = 0.0f;
    std::vector<std::string> path;
};

// Plays a run into a recognisable state, lets two nodes write records, drops the app, and compares
// a resumed run with copies taken before the kill. Values that stand still are compared with those
// copies; those that keep running down are compared with the record, which is slightly older than
// the copies.
TEST_F(ResumeRunTest, ARunKilledAfterItsThirdNodeResumesThereWithTheSameState) {
    ASSERT_NO_FATAL_FAILURE(StartApp());
    ASSERT_NO_FATAL_FAILURE(PlayUntilStarted(GameMode::Normal));
    ASSERT_NO_FATAL_FAILURE(HoldHero());
    AreaTree tree = ThreeLayers();
    // The generator gets a copy of the tree. The nodes reached below come from the local one and
    // correspond to the generator's by their IDs.
    Run().GetWorldGenerator()->Map() = tree;
    EXPECT_EQ(Save()->IngameRecord, nullptr) << "the first node writes no record";

    ScrollManager::Instance()->TriggerScroll(shield.get());
    Skill::BaseSkill* skill = Hero().GetActiveSkill("Shield");
    ASSERT_NE(skill, nullptr);
    // A remaining time different from the full length, so giving back a full or a finished
    // cooldown would be noticed.
    skill->SetCDTime(7.5f, 20.0f);
    PlayerData& sheet = Run().m_PlayerData();
    // The value is 50331651. Floats in this range are 4 apart, so a trip through one would come
    // back as 50331652.
    sheet.Health.SetValue(16777217 * 3);  // above 2^24: only a whole number keeps it
    sheet.SpeedForward.SetValue(4.25f);
    sheet.InGameGold.SetValue(321);
    sheet.ReviveTimes.SetValue(2);
    for (int i = 0; i < 2; ++i) {  // the same buff picked twice
        sheet.GetBuffValue("CritRate", 0.05f);
        Run().OnPlayerGetBuffItem.Invoke("BuffItem", "CritRate", 0.05f);
    }
    TempBuffManager::Instance()->AddBuff("Angel", "Def", 5.0f, 30.0f);
    ExpManager::Instance()->SetupExp(140.0f);
    // Cooling swords cannot fly off at the lane's dummies, so their waits only run down.
    const std::vector<FlySword*> swords = Swords();
    ASSERT_EQ(swords.size(), 3U);
    for (std::size_t i = 0; i < swords.size(); ++i) {
        // Waits of 30, 20 and 10, all different, so giving them back in another order would show.
        swords[i]->SetCurCDTime(30.0f - 10.0f * static_cast<float>(i));
    }

    ReachNode(tree[1][0]);
    ASSERT_NE(Save()->IngameRecord, nullptr);
    EXPECT_EQ(Save()->IngameRecord->AreaID, "2_0");
    ReachNode(tree[2][0]);
    // Read after the last record was written, while the buff kept running, so the time in the
    // record must be at least this much.
    const float remaining = TempBuffManager::Instance()->FindBuff("Angel", "Def")->existTime;
    const Snapshot before{sheet.Health.Value(),
                          sheet.SpeedForward.Value(),
                          sheet.InGameGold.Value(),
                          sheet.ReviveTimes.Value(),
                          sheet.CritRate.Value(),
                          sheet.Def.Value(),
                          ExpManager::Instance()->CurTotalExp(),
                          skill->GetCurCDTime(),
                          skill->GetFullCDTime(),
                          Run().GetAreaPathRecorder()->TraveledNodeIDList()};
    ASSERT_EQ(Save()->IngameRecord->AreaID, "3_0");
    ASSERT_NO_FATAL_FAILURE(KillApp());

    ASSERT_NO_FATAL_FAILURE(StartApp());
    // Holding the shared pointer keeps the record readable for the comparisons below, even after
    // the end of the run clears it from the save.
    const std::shared_ptr<Save::FileSavedData> stored = Save()->IngameRecord;
    ASSERT_NE(stored, nullptr) << "the record survived in the stored save";
    // Has to come before the run is launched: it selects the record to resume, and the mode is
    // then taken from that record.
    Root().SetFileSavedData(stored);
    ASSERT_NO_FATAL_FAILURE(PlayUntilStarted(stored->Mode));
    ASSERT_NO_FATAL_FAILURE(HoldHero());

    EXPECT_EQ(Run().GetWorldGenerator()->curAreaNode->ID, "3_0");
    PlayerData& resumed = Run().m_PlayerData();
    Skill::BaseSkill* resumedSkill = Hero().GetActiveSkill("Shield");
    ASSERT_NE(resumedSkill, nullptr) << "the scroll came back before the cooldowns";
    const Snapshot after{resumed.Health.Value(),
                         resumed.SpeedForward.Value(),
                         resumed.InGameGold.Value(),
                         resumed.ReviveTimes.Value(),
                         resumed.CritRate.Value(),
                         resumed.Def.Value(),
                         ExpManager::Instance()->CurTotalExp(),
                         resumedSkill->GetCurCDTime(),
                         resumedSkill->GetFullCDTime(),
                         Run().GetAreaPathRecorder()->TraveledNodeIDList()};
    EXPECT_EQ(after.health, before.health);
    EXPECT_EQ(after.speed, before.speed);
    EXPECT_EQ(after.gold, before.gold);
    EXPECT_EQ(after.revives, before.revives);
    EXPECT_FLOAT_EQ(after.crit, before.crit);
    EXPECT_FLOAT_EQ(after.def, before.def);
    EXPECT_EQ(after.exp, before.exp);
    // The cooldown and the buff go on from what the record holds (the record was written a
    // few frames before the kill; the resumed run may have ticked once since).
    ASSERT_TRUE(stored->ActiveSkillData && stored->ActiveSkillData->size() == 1U);
    // The tolerance of 1/30 leaves room for the one tick that the resumed run may have made.
    EXPECT_NEAR(after.shieldCD, stored->ActiveSkillData->front().curCD, 1.0f / 30.0f);
    // Below the 7.5 set earlier, so the record took the cooldown as it stood when written, not as
    // it was first set.
    EXPECT_LT(after.shieldCD, 7.5f);
    EXPECT_FLOAT_EQ(after.shieldFullCD, before.shieldFullCD);
    EXPECT_EQ(after.path, (std::vector<std::string>{"1_0", "2_0", "3_0"}));
    EXPECT_EQ(after.path, before.path);
    const auto buff = TempBuffManager::Instance()->FindBuff("Angel", "Def");
    ASSERT_NE(buff, nullptr);
    ASSERT_TRUE(stored->TempBuffData && stored->TempBuffData->size() == 1U);
    EXPECT_NEAR(buff->existTime, stored->TempBuffData->front().RemainTime, 0.1f + 1e-4f);
    EXPECT_GE(stored->TempBuffData->front().RemainTime, remaining);
    EXPECT_EQ(ScrollManager::Instance()->GetValidScrollAmount(shield.get()), 1);
    ASSERT_EQ(shield->recoveredArgs.size(), 2U);
    // std::any_cast throws if the stored type differs, so an integer that came back as a double,
    // or in another width, fails here.
    EXPECT_EQ(std::any_cast<std::int64_t>(shield->recoveredArgs[0]), 3);
    EXPECT_EQ(std::any_cast<double>(shield->recoveredArgs[1]), 2.5);
    EXPECT_EQ(FileSaveManager::Instance()->FlagRecord().Get("CritRate@0.05"), 2)
        << "the buffs given back count into the resumed run";

    // The swords are cast a moment after the start-up: they get their waits back then.
    ASSERT_TRUE(stored->WeaponData.has_value());
    const std::vector<float>& storedCDs = stored->WeaponData->SwordCDList;
    ASSERT_EQ(storedCDs.size(), 3U);
    // Accepts 8 to 10: the third sword was given a wait of 10, which had been running down for a
    // short while when the record was written.
    EXPECT_NEAR(storedCDs[2], 10.0f - 1.0f, 1.0f) << "the record holds the wait as it ran";
    const std::vector<FlySword*> resumedSwords = Swords();
    ASSERT_EQ(resumedSwords.size(), 3U);
    for (std::size_t i = 0; i < resumedSwords.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(resumedSwords[i]->IsCoolingDown());
        // At most the recorded wait and less than 0.1 below it: the swords take their waits over
        // when cast, and those do not run down during the start-up before that.
        EXPECT_LE(resumedSwords[i]->CurCoolDown(), storedCDs[i]);
        EXPECT_GT(resumedSwords[i]->CurCoolDown(), storedCDs[i] - 0.1f);
    }
    // A restored wait has no full length: the blade's fill still shows a number.
    driver->RunFrames(5);
    for (FlySword* sword : resumedSwords) {
        auto* shower = sword->GetSceneObject().GetComponentInChildren<FlySwordCDShower>();
        ASSERT_NE(shower, nullptr);
        ASSERT_NE(shower->swordRenderer.Get(), nullptr);
        // The fallback of -1 makes a property that was not set fail the lower bound. The finite
        // check catches a division by a zero full length, which gives infinity or NaN.
        const float fill = shower->swordRenderer->Material().GetFloat("_Progress", -1.0f);
        EXPECT_TRUE(std::isfinite(fill)) << fill;
        EXPECT_GE(fill, 0.0f);
        EXPECT_LE(fill, 1.0f);
    }

    // The resumed node writes nothing; the end of the run clears the record.
    Bus::Send<Bus::GameOver>(false);
    // Both places have to be empty: the record in the save and the one selected for resuming, or
    // the finished run could be resumed again.
    EXPECT_EQ(Save()->IngameRecord, nullptr);
    EXPECT_EQ(Root().SelectSavedData(), nullptr);
}

// Reaching "2_0" is what writes the first record in the story run above; the same step in this
// mode has to leave the save without one.
TEST_F(ResumeRunTest, TheTowerNeverWritesARecord) {
    ASSERT_NO_FATAL_FAILURE(StartApp());
    ASSERT_NO_FATAL_FAILURE(PlayUntilStarted(GameMode::Main));
    AreaTree tree = ThreeLayers();
    ReachNode(tree[1][0]);
    EXPECT_EQ(Save()->IngameRecord, nullptr);
}

// Each section of the record holds something that cannot be restored, in some cases beside entries
// that can. A bad entry may cost no more than itself: the run still starts, and the good entries
// and the rest of the save come through.
TEST_F(ResumeRunTest, ADamagedRecordStartsTheRunWithWhatItCanAndKeepsTheRestOfTheSave) {
    ASSERT_NO_FATAL_FAILURE(StartApp());
    // A value outside the record, used at the end to see that the damage did not spread to the
    // save.
    Save()->Currency_Gem.Set(77, "Test");
    auto record = std::make_shared<Save::FileSavedData>();
    record->Mode = GameMode::Normal;
    record->AreaID = "9_9";  // names no node
    // The part after the @ is the buff's value. "lots" is no number, so two picks of it add 0 to
    // CritRate; the second entry names an attribute the sheet does not have.
    record->FlagData = Save::FlagCounts{{{"CritRate@lots", 2}, {"NoSuchKey@1", 3}}};
    record->ScrollData = {{"NoSuchScroll", 1, {}}};
    Save::PlayerDataSavedData wrongKind;
    wrongKind.type = "int";  // Health is a long
    wrongKind.key = "Health";
    wrongKind.value = std::int64_t{5};
    Save::PlayerDataSavedData gold;
    gold.type = "long";
    gold.key = "InGameGold";
    gold.value = std::int64_t{99};
    // The bad entry stands first, so a restore that gave up at the first error would lose the gold
    // that follows.
    record->PlayerData = {wrongKind, gold};
    Save::ActiveSkillSavedData broken("NormalAttack");
    broken.AddTimeCD(std::nanf(""), 1.0f);
    record->ActiveSkillData = {broken};
    Save::TempBuffSavedData forever;
    forever.SourceName = "Angel";
    forever.Key = "Def";
    forever.Value = 5.0f;
    forever.RemainTime = std::numeric_limits<float>::infinity();
    record->TempBuffData = {forever};
    Save::PlayerWeaponSavedData weapons;
    // Five waits for three swords, the first of them endless. Positions count: the second sword
    // has to get 6 and the third 7, so the refused entry must not shift the others, and 8 and 9
    // find no sword.
    weapons.SwordCDList = {std::numeric_limits<float>::infinity(), 6.0f, 7.0f, 8.0f, 9.0f};
    record->WeaponData = weapons;
    Save()->IngameRecord = record;
    // The record is handed over directly, without being written and read back, so NaN and infinity
    // reach the restore as they are.
    Root().SetFileSavedData(record);

    ASSERT_NO_FATAL_FAILURE(PlayUntilStarted(GameMode::Normal));
    PlayerData& sheet = Run().m_PlayerData();
    EXPECT_EQ(sheet.InGameGold.Value(), 99) << "what could be restored was";
    // Compared with a newly made sheet rather than a literal, so the check holds if the default
    // health changes.
    EXPECT_EQ(sheet.Health.Value(), PlayerData().Health.Value()) << "the wrong kind was skipped";
    EXPECT_FLOAT_EQ(sheet.CritRate.Value(), 0.0f) << "an unreadable value gives the buff 0";
    EXPECT_EQ(TempBuffManager::Instance()->FindBuff("Angel", "Def"), nullptr);
    EXPECT_EQ(ScrollManager::Instance()->GetValidScrollAmount(), 0);
    EXPECT_EQ(Save()->Currency_Gem.Value(), 77) << "the rest of the save is untouched";
    EXPECT_TRUE(Run().isInited);
    const std::vector<FlySword*> swords = Swords();
    ASSERT_EQ(swords.size(), 3U);
    EXPECT_FALSE(swords[0]->IsCoolingDown()) << "an endless wait is not given back";
    EXPECT_TRUE(std::isfinite(swords[0]->CurCoolDown()));
    EXPECT_NEAR(swords[1]->CurCoolDown(), 6.0f, 0.1f);
    EXPECT_NEAR(swords[2]->CurCoolDown(), 7.0f, 0.1f) << "the surplus waits are dropped";
}

}  // namespace
}  // namespace Quarn::Game
