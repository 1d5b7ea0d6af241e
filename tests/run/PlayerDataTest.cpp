// Tests of the hero sheet's by-name access and the run manager's buff-pickup listeners.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "run/GameManager.h"
#include "run/PlayerData.h"

namespace Quarn::Game {
namespace {

TEST(PlayerDataTest, AttributesAreReachedByTheirExactName) {
    PlayerData sheet;
    auto& gold = sheet.GetAttribute<std::int64_t>("InGameGold");
    EXPECT_EQ(&gold, &sheet.InGameGold);
    gold.SetValue(250);
    EXPECT_EQ(sheet.InGameGold.Value(), 250);
    EXPECT_TRUE(PlayerData::HasAttribute("InGameGold"));
    EXPECT_FALSE(PlayerData::HasAttribute("ingamegold"));
}

TEST(PlayerDataTest, UnknownNameOrWrongTypeFailsWithTheNamedMessage) {
    PlayerData sheet;
    const struct {
        const char* name;
        bool asInt;
    } cases[] = {{"Currency_Gold", false}, {"ingamegold", false}, {"InGameGold", true}};
    for (const auto& c : cases) {
        try {
            if (c.asInt) {
                sheet.GetAttribute<std::int32_t>(c.name);
            } else {
                sheet.GetAttribute<std::int64_t>(c.name);
            }
            ADD_FAILURE() << c.name << " was found";
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), std::string("Attribute with name '") + c.name +
                                                     "' does not exist or does not match the "
                                                     "expected type");
        }
    }
}

struct BuffJournal {
    void OnBuff(const std::string& source, const std::string& key, float value) {
        entries.push_back(source + "/" + key + "/" + std::to_string(value));
    }
    std::vector<std::string> entries;
};

TEST(GameManagerTest, BuffListenersComeAndGoByTargetAndMethod) {
    Engine::World world;
    Framework::SingletonWorld::Scope scope{world};
    auto& manager = world.CreateObject("GameManager").AddComponent<GameManager>();
    EXPECT_EQ(GameManager::Instance(), &manager);
    BuffJournal journal, stranger;

    manager.RemovePlayerGetBuffListener(&stranger, &BuffJournal::OnBuff);  // never added
    manager.AddPlayerGetBuffListener(&journal, &BuffJournal::OnBuff);
    manager.RaisePlayerGetBuff("BuffItem", "CritRate", 0.5f);
    manager.RemovePlayerGetBuffListener(&journal, &BuffJournal::OnBuff);
    manager.RaisePlayerGetBuff("BuffItem", "CritRate", 0.25f);

    EXPECT_EQ(journal.entries, (std::vector<std::string>{"BuffItem/CritRate/0.500000"}));
    EXPECT_EQ(manager.CurMode(), Main::GameMode::Normal) << "no app root, no start pack";
    EXPECT_EQ(manager.m_PlayerData().InGameGold.Value(), 0);
}

}  // namespace
}  // namespace Quarn::Game
