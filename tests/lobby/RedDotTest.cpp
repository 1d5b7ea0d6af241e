// The badge tree: evaluation order, propagation to ancestors, late parents and badges.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "LobbyFixture.h"
#include "framework/events/BusEvents.h"
#include "lobby/reddot/RedDotKeySelector.h"
#include "lobby/reddot/RedDotKeys.h"
#include "lobby/reddot/RedDotManager.h"
#include "lobby/reddot/RedDotUI.h"

namespace Quarn::Testing {
namespace {

// Drives the badge tree through a manager fetched with Instance(), using conditions that read a
// map the test can change. Each condition also appends its key to a list, so the order of
// evaluation can be checked as well as the result. A change reaches the tree either through an
// UpdateRedDot message followed by a frame, or through UpdateAll, whose results are read with no
// frame between. Badges are then bound to a key with Setup and judged by whether their indicator
// object is active. The key builders and the selector are tested without a world.
class RedDotTest : public LobbyFixture {
protected:
    RedDotTest() { manager_ = RedDot::RedDotManager::Instance(); }
    RedDot::RedDotManager& Manager() { return *manager_; }
    /// A condition that reads the flag and notes its evaluation.
    std::function<bool()> Flag(const std::string& key) {
        // The key is captured by value because the condition outlives this call inside the
        // manager. Reading through flags[key] inserts false for a key the test never set, so an
        // unset node is simply unlit.
        return [this, key] {
            evaluated.push_back(key);
            return flags[key];
        };
    }
    // Messages only queue a key, so a test must run a frame before it reads the new state.
    void Frame() { World().Step(1.0f / 60.0f); }

    std::map<std::string, bool> flags;
    std::vector<std::string> evaluated;

private:
    RedDot::RedDotManager* manager_ = nullptr;
};

TEST_F(RedDotTest, QueuingAnAncestorEvaluatesItsSubtreeLeavesFirstInOneFrame) {
    // Just the deepest node gets a true flag, so both ancestors can be lit by propagation alone.
    Manager().RegisterNode("Enhance", Flag("Enhance"), "");
    Manager().RegisterNode("Enhance.Pet", Flag("Enhance.Pet"), "Enhance");
    Manager().RegisterNode("Enhance.Pet.FreeDraw", Flag("Enhance.Pet.FreeDraw"), "Enhance.Pet");
    flags["Enhance.Pet.FreeDraw"] = true;
    Quarn::Bus::Send<Quarn::Bus::UpdateRedDot>(std::string("Enhance"));
    Quarn::Bus::Send<Quarn::Bus::UpdateRedDot>(
        std::string("Enhance"));  // once per frame however often
    // Still dark although two messages were sent: sending does no evaluation, the next frame does.
    EXPECT_FALSE(Manager().GetNodeState("Enhance"));
    Frame();
    EXPECT_TRUE(Manager().GetNodeState("Enhance.Pet.FreeDraw"));
    EXPECT_TRUE(Manager().GetNodeState("Enhance.Pet"));
    EXPECT_TRUE(Manager().GetNodeState("Enhance"));
    // Stops the test before evaluated[0] is read from a list that is too short.
    ASSERT_GE(evaluated.size(), 3u);
    // The leaf comes first although it was registered last and only the root was queued. This also
    // shows that registering does not call a condition, or "Enhance" would head the list.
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
    // Queues the child and not the parent, so the parent's state has to be worked out upwards.
    // With A dark and B lit, Quest stays lit; once B goes dark too, neither a child nor Quest's
    // own flag holds it up.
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
    // Store gets an empty condition, so nothing but a linked child can light it.
    Manager().RegisterNode("Store", {}, "");
    flags["Store.FreeGem"] = true;
    Manager().UpdateAll();
    // The leaf is lit, yet Store is dark: registering the parent later does not pick up a child
    // that named it earlier.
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
    // Setup applies the node's current state at once, here dark, without waiting for a frame.
    EXPECT_FALSE(indicator.ActiveSelf());
    flags["VIPCard"] = true;
    Quarn::Bus::Send<Quarn::Bus::UpdateRedDot>(std::string("VIPCard"));
    Frame();
    EXPECT_TRUE(indicator.ActiveSelf());

    Engine::SceneObject& lonely = World().CreateObject("Lonely");
    Engine::SceneObject& lonelyDot = World().CreateObject("Dot", &lonely);
    // No node has this key in this test. Setup must accept that and leave the dot hidden.
    lonely.AddComponent<RedDot::RedDotUI>().Setup("Enhance.Pet.Slot_2", &lonelyDot);
    EXPECT_FALSE(lonelyDot.ActiveSelf());
    // The node is still lit here, so the dot goes dark because of the unregistering and not
    // through a change of state.
    badge.Unregister();
    EXPECT_FALSE(indicator.ActiveSelf());
}

TEST(RedDotKeysTest, BuildersMarkersAndTheSelectorPickTheKeyInUse) {
    namespace Keys = RedDot::RedDotKeys;
    struct Case {
        std::string built;
        const char* expected;
    };
    for (const Case& c :
         {Case{Keys::ScrollBook::Slot(3), "ScrollBook.Slot.3"},
          Case{Keys::ScrollBook::Scroll("Shield"), "ScrollBook.Scroll.Shield"},
          Case{Keys::ScrollBook::ScrollNoGold("Shield"), "ScrollBook.Scroll.Shield_NoGold"},
          Case{Keys::Enhance::FlagItem("Atk"), "Enhance.Flag.Atk"},
          Case{Keys::Enhance::PetItem("Pet_Fox"), "Enhance.Pet.Pet_Fox"},
          Case{Keys::Enhance::PetSlot(2), "Enhance.Pet.Slot_2"},
          Case{Keys::BlackMarket::AdItem("Market_AD_1"), "BlackMarket.General.Market_AD_1"}}) {
        EXPECT_EQ(c.built, c.expected);
    }
    const auto& all = Keys::GetAllAttribute();
    ASSERT_GE(all.size(), 3u);
    // Compares just the last three entries, so keys may be added before the markers without
    // touching the test. The size check above keeps end() - 3 inside the list.
    EXPECT_EQ(std::vector<std::string>(all.end() - 3, all.end()),
              (std::vector<std::string>{"---自定義KEY---", "自定義KEY", "Runtime才定義KEY"}))
        << "the markers close the choice list";
    EXPECT_FALSE(Keys::IsPredefined("自定義KEY"));
    EXPECT_TRUE(Keys::IsPredefined(Keys::Enhance::DrawPet350));

    RedDot::RedDotKeySelector selector;
    selector.m_predefinedKey = Keys::Store::FreeGem;
    selector.m_customKey = "Enhance.Pet.Slot_1";
    EXPECT_EQ(selector.GetKey(), "Store.FreeGem");
    // The overload with an argument can only switch the custom key on. After true, passing false
    // leaves the custom key in use, as the check below shows.
    selector.useCustomKey(true);
    EXPECT_TRUE(selector.useCustomKey());
    EXPECT_EQ(selector.GetKey(), "Enhance.Pet.Slot_1");
    selector.useCustomKey(false);
    EXPECT_TRUE(selector.useCustomKey()) << "switching off changes nothing";
    // The custom key is still switched on here, and the runtime marker in the predefined field is
    // nevertheless enough to report the key as undefined.
    selector.m_predefinedKey = Keys::kRuntimeKeyMarker;
    EXPECT_TRUE(selector.IsKeyNotDefinedYet());
}

TEST_F(RedDotTest, ABadgeWhoseKeyComesAtRunTimeWaitsForItsSetup) {
    Manager().RegisterNode("VIPCard", Flag("VIPCard"), "");
    flags["VIPCard"] = true;
    // Lights the node before the badge exists, so the later Setup has to read a stored state
    // rather than hear of a change.
    Manager().UpdateAll();
    Engine::SceneObject& badgeObject = World().CreateObject("Badge");
    Engine::SceneObject& indicator = World().CreateObject("Dot", &badgeObject);
    auto& badge = badgeObject.AddComponent<RedDot::RedDotUI>();
    badge.m_redDotKey.m_predefinedKey = RedDot::RedDotKeys::kRuntimeKeyMarker;
    badge.redDotIndicator = &indicator;
    // Hidden by hand, so that an active indicator at the end can only come from Setup.
    indicator.SetActive(false);
    // Gives the component a frame in which it could register by itself; with the marker as its key
    // it must not.
    Frame();
    EXPECT_FALSE(badge.IsRegistered());
    badge.Setup("VIPCard", &indicator);
    EXPECT_TRUE(badge.IsRegistered());
    EXPECT_TRUE(indicator.ActiveSelf());
    EXPECT_EQ(badge.Key(), "VIPCard");
}

}  // namespace
}  // namespace Quarn::Testing
