// Tests of the timed-buff effects, keyed by ability key, and of the icon table.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/assets/TemplateRegistry.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/singletons/SingletonWorld.h"
#include "run/GameManager.h"
#include "run/buffs/TempBuffEffectController.h"
#include "run/buffs/TempBuffManager.h"
#include "run/buffs/TempBuffName.h"
#include "run/buffs/TempBuffUIContainer.h"
#include "tests/support/RunManagers.h"

namespace Quarn::Game {
namespace {

// Checks how timed buffs drive visible effect objects, and separately how icons and buff names are
// looked up. Buffs go in through TempBuffManager; the effect controller looks up the buff's key in
// its config, makes the configured template under tempBuffRoot and keeps the object in
// BuffEffectDict, where Effect reads it back. SetUp wires the controller's fields by hand and only
// then runs a frame, so its first frame already sees the config, templates and root. The icon and
// name tests use neither the world nor the managers.
class TempBuffEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        Framework::SingletonWorld::Set(&world);
        managers.emplace(world);
        run = &managers->Run();
        buffs = TempBuffManager::Instance();
        // A fatal failure here makes the test framework skip the test body, so the tests can use
        // buffs without checking it again.
        ASSERT_NE(buffs, nullptr) << "the run scene's timed buffs";
        templates.Register("Fx_Shield", [](Engine::SceneObject& root) { root.SetName("Shield"); });
        auto config = std::make_shared<TempBuffConfig>();
        // Fx_Missing is deliberately left out of the registry: it gives the Def key a configured
        // effect that cannot be made.
        config->buffEffectList = {{"DefMultiplier", "Fx_Shield"}, {"Def", "Fx_Missing"}};
        root = &world.CreateObject("BuffRoot");
        effects = &world.CreateObject("Effects").AddComponent<TempBuffEffectController>();
        effects->config = config;
        effects->gameManager = run;
        effects->templates = &templates;
        effects->tempBuffRoot = root;
        driver.RunFrames(1);
    }
    void TearDown() override {
        managers.reset();
        Framework::SingletonWorld::Set(nullptr);
    }

    // Null means either that the key has no entry or that its entry refers to no object; callers
    // cannot tell the two apart.
    Engine::SceneObject* Effect(const std::string& key) const {
        auto found = effects->BuffEffectDict().find(key);
        return found == effects->BuffEffectDict().end() ? nullptr : found->second.Get();
    }

    Engine::World world;
    Engine::HeadlessDriver driver{world, 1.0f / 16.0f};
    Engine::TemplateRegistry templates{world};
    std::optional<Quarn::Testing::RunManagers> managers;
    GameManager* run = nullptr;
    TempBuffManager* buffs = nullptr;
    Engine::SceneObject* root = nullptr;
    TempBuffEffectController* effects = nullptr;
};

TEST_F(TempBuffEffectTest, OneEffectPerKeyShownAndHiddenWithItsBuffs) {
    buffs->AddBuff(TempBuffName::ReviveSheild, "ReviveDefMultiplier", 0.01f, 6.0f, false);
    EXPECT_TRUE(effects->BuffEffectDict().empty()) << "a key without an effect shows none";

    buffs->AddBuff(TempBuffName::HardDefense, "DefMultiplier", 0.8f, 5.0f, false);
    Engine::SceneObject* shield = Effect("DefMultiplier");
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->Name(), "Shield");
    EXPECT_EQ(shield->Parent(), root);
    EXPECT_TRUE(shield->ActiveSelf());

    // A second source of the key shares the effect; undoing either hides it.
    buffs->AddBuff(TempBuffName::Pet_A_03, "DefMultiplier", 0.9f, 5.0f, false);
    EXPECT_EQ(Effect("DefMultiplier"), shield);
    // The Scroll_HardDefense buff on the same key is still running at this point, yet the shared
    // effect goes dark: visibility follows the latest add or removal, not a count of the sources.
    buffs->RemoveBuff(TempBuffName::Pet_A_03);
    EXPECT_FALSE(shield->ActiveSelf());
    buffs->AddBuff(TempBuffName::Pet_A_03, "DefMultiplier", 0.9f, 5.0f, false);
    EXPECT_TRUE(shield->ActiveSelf());
    // The same pointer as before shows that hiding only deactivates the object and that the next
    // buff wakes it again instead of making a second one.
    EXPECT_EQ(Effect("DefMultiplier"), shield) << "made once";

    run->GameRestart();
    EXPECT_FALSE(shield->ActiveSelf());

    // A template key nobody registered costs the effect only.
    buffs->AddBuff(TempBuffName::EyeForEye, "Def", 2.0f, 5.0f, false);
    // The lookup gives null and the add itself goes through without an effect.
    EXPECT_EQ(Effect("Def"), nullptr);
}

// ReviveSheild is listed twice on purpose: the first row wins, and the repeat is not counted as a
// problem.
TEST(TempBuffIconTest, IconsAreFoundBySourceName) {
    const auto document = nlohmann::ordered_json::parse(R"({"tempBuffDatas": [
        {"sourceName": "Scroll_HardDefense", "icon": "icons/hard_defense"},
        {"sourceName": "ReviveSheild", "icon": "icons/shield"},
        {"sourceName": "ReviveSheild", "icon": "icons/other"}]})");
    TableSource source("config/temp_buff_icons.json");
    const TempBuffUIContainer icons = TempBuffUIContainer::Load(document, source);
    EXPECT_EQ(source.ProblemCount(), 0);
    // The starting text proves that the lookup writes its out parameter. A miss writes it too, so
    // a caller does not keep the icon of an earlier hit.
    std::string icon = "stale";
    EXPECT_TRUE(icons.TryGetTempBuffIcon(TempBuffName::ReviveSheild, icon));
    EXPECT_EQ(icon, "icons/shield");
    EXPECT_FALSE(icons.TryGetTempBuffIcon("Scroll_Unknown", icon));
    EXPECT_EQ(icon, "");
}

TEST(TempBuffNameTest, NamesCarryTheirFamilyPrefix) {
    const std::vector<std::string> names = TempBuffName::GetAllName();
    // This has to be fatal, since the indexed checks below would read past the end of a shorter
    // list. They sample fixed positions, so inserting or reordering names shifts them.
    ASSERT_EQ(names.size(), 46u);
    EXPECT_EQ(names.front(), "ActiveSkill_ThunderStrike");
    EXPECT_EQ(names[7], "Scroll_BerserkWill");
    EXPECT_EQ(names[30], "PassiveSkill_BigFlySword");
    EXPECT_EQ(names[36], "ReviveSheild");
    EXPECT_EQ(names[44], "Pet_SS_05");
    EXPECT_EQ(names.back(), "");
}

}  // namespace
}  // namespace Quarn::Game
