// The badge tree: evaluation order, propagation to ancestors, late parents and badges.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "LobbyFixture.h"
#include "framework/events/BusEvents.h"
#include "lobby/reddot/RedDotManager.h"
#include "lobby/reddot/RedDotUI.h"

namespace Quarn::Testing {
namespace {

class RedDotTest : public LobbyFixture {
protected:
    RedDotTest() { manager_ = RedDot::RedDotManager::Instance(); }
    RedDot::RedDotManager& Manager() { return *manager_; }
    /// A condition that reads the flag and notes its evaluation.
    std::function<bool()> Flag(const std::string& key) {
        return [this, key] {
            evaluated.push_back(key);
            return flags[key];
        };
    }
    void Frame() { World().Step(1.0f / 60.0f); }

    std::map<std::string, bool> flags;
    std::vector<std::string> evaluated;

private:
    RedDot::RedDotManager* manager_ = nullptr;
};

TEST_F(RedDotTest, QueuingAnAncestorEvaluatesItsSubtreeLeavesFirstInOneFrame) {
    Manager().RegisterNode("Enhance", Flag("Enhance"), "");
    Manager().RegisterNode("Enhance.Pet", Flag("Enhance.Pet"), "Enhance");
    Manager().RegisterNode("Enhance.Pet.FreeDraw", Flag("Enhance.Pet.FreeDraw"), "Enhance.Pet");
    flags["Enhance.Pet.FreeDraw"] = true;
    Quarn::Bus::Send<Quarn::Bus::UpdateRedDot>(std::string("Enhance"));
    Quarn::Bus::Send<Quarn::Bus::UpdateRedDot>(
        std::string("Enhance"));  // once per frame however often
    EXPECT_FALSE(Manager().GetNodeState("Enhance"));
    Frame();
    EXPECT_TRUE(Manager().GetNodeState("Enhance.Pet.FreeDraw"));
    EXPECT_TRUE(Manager().GetNodeState("Enhance.Pet"));
    EXPECT_TRUE(Manager().GetNodeState("Enhance"));
    ASSERT_GE(evaluated.size(), 3u);
    EXPECT_EQ(evaluated[0], "Enhance.Pet.FreeDraw");
    EXPECT_TRUE(Manager().QueuedKeys().empty());
}

TEST_F(RedDotTest, AParentStaysLitWhileAnyChildIsAndGoesDarkWithTheLast) {
    Manager().RegisterNode("Quest", Flag("Quest"), "");
    Manager().RegisterNode("Quest.A", Flag("Quest.A"), "Quest");
    Manager().RegisterNode("Quest.B", Flag("Quest.B"), "Quest");
    flags["Quest.A"] = flags["Quest.B"] = true;
    Manager().UpdateAll();
    ASSERT_TRUE(Manager().GetNodeState("Quest"));
    flags["Quest.A"] = false;
    Quarn::Bus::Send<Quarn::Bus::UpdateRedDot>(std::string("Quest.A"));
    Frame();
    EXPECT_TRUE(Manager().GetNodeState("Quest"));
    flags["Quest.B"] = false;
    Quarn::Bus::Send<Quarn::Bus::UpdateRedDot>(std::string("Quest.B"));
    Frame();
    EXPECT_FALSE(Manager().GetNodeState("Quest"));
}

TEST_F(RedDotTest, ANodeRegisteredBeforeItsParentLinksWhenRegisteredAgain) {
    Manager().RegisterNode("Store.FreeGem", Flag("Store.FreeGem"), "Store");
    Manager().RegisterNode("Store", {}, "");
    flags["Store.FreeGem"] = true;
    Manager().UpdateAll();
    EXPECT_FALSE(Manager().GetNodeState("Store"));
    Manager().RegisterNode("Store.FreeGem", {}, "Store");  // keeps the condition
    Manager().UpdateAll();
    EXPECT_TRUE(Manager().GetNodeState("Store"));
}

TEST_F(RedDotTest, BadgesFollowTheirNodeAndIgnoreUnknownKeys) {
    Manager().RegisterNode("VIPCard", Flag("VIPCard"), "");
    Engine::SceneObject& badgeObject = World().CreateObject("Badge");
    Engine::SceneObject& indicator = World().CreateObject("Dot", &badgeObject);
    auto& badge = badgeObject.AddComponent<RedDot::RedDotUI>();
    badge.Setup("VIPCard", &indicator);
    EXPECT_FALSE(indicator.ActiveSelf());
    flags["VIPCard"] = true;
    Quarn::Bus::Send<Quarn::Bus::UpdateRedDot>(std::string("VIPCard"));
    Frame();
    EXPECT_TRUE(indicator.ActiveSelf());

    Engine::SceneObject& lonely = World().CreateObject("Lonely");
    Engine::SceneObject& lonelyDot = World().CreateObject("Dot", &lonely);
    lonely.AddComponent<RedDot::RedDotUI>().Setup("Enhance.Pet.Slot_2", &lonelyDot);
    EXPECT_FALSE(lonelyDot.ActiveSelf());
    badge.Unregister();
    EXPECT_FALSE(indicator.ActiveSelf());
}

}  // namespace
}  // namespace Quarn::Testing
