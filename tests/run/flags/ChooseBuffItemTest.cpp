// The choice pickup: its two setups and its contact announce the offer on the bus and apply
// nothing themselves; the label is the choice text, never a buff label.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "creatures/hero/BaseHero.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "framework/events/BusEvents.h"
#include "framework/events/SubscriptionList.h"
#include "framework/singletons/SingletonWorld.h"
#include "run/GameManager.h"
#include "run/PlayerData.h"
#include "run/buffs/BuffEvents.h"
#include "run/items/ChooseBuffItem.h"
#include "tests/run/npc/LaneContact.h"
#include "tests/support/RunManagers.h"

namespace Quarn::Game {
namespace {

// Sets up a choice pickup in a trigger box and steps a hero body into it, then inspects the events
// that the pickup puts on the bus. ChoiceLog listens from the moment the fixture is constructed,
// so it hears both what Setup announces and what the contact sends. The tests then unpack the
// event arguments by position: the offer, its cost and the re-draw function. The player's sheet
// and the pickup's own object show what else the contact did.
constexpr float kStep = 1.0f / 50.0f;
const glm::vec3 kAway{0, 0, -10};
const glm::vec3 kAtItem{0, 0, 5};

// Keeps a copy of the arguments of the two choice events, so they can be read after the sender is
// gone. The subscriptions hold this object's address; the destructor clears them so that the bus
// never calls a dead log.
struct ChoiceLog {
    ChoiceLog() {
        subscriptions_.Add(Bus::Subscribe<Bus::RefreshChooseBuff>(this, &ChoiceLog::OnRefresh));
        subscriptions_.Add(Bus::Subscribe<Bus::StartChooseBuff>(this, &ChoiceLog::OnStart));
    }
    ~ChoiceLog() { subscriptions_.Clear(); }
    void OnRefresh(Event::EventArgs& args) { refreshes.push_back(args); }
    void OnStart(Event::EventArgs& args) { starts.push_back(args); }
    std::vector<Event::EventArgs> refreshes;
    std::vector<Event::EventArgs> starts;

    Quarn::Event::SubscriptionList subscriptions_;
};

class ChooseBuffItemTest : public ::testing::Test {
protected:
    // No call sets the singleton world here, because the scope member has done so before SetUp
    // runs. TearDown destroys the managers while that scope is still in place.
    void SetUp() override {
        Engine::PhysicsLayers::ResetToDefaults();
        world.GetTime().fixedDeltaTime = kStep;
        managers.emplace(world);
        run = &managers->Run();
        hero = &Testing::MakeLaneBody(world, "Hero", kAway);
        hero->AddComponent<BaseHero>().gameManager = run;
        Engine::SceneObject& object = world.CreateObject("Choice");
        object.GetTransform().SetPosition(kAtItem);
        auto& box = object.AddComponent<Engine::BoxCollider>();
        box.SetSize({2, 2, 2});
        box.SetTrigger(true);
        item = &object.AddComponent<ChooseBuffItem>();
        // The contact destroys the object, after which item dangles; this Ref turns false instead
        // and can still be asked.
        itemRef = &object;
        driver.RunFrames(1);
    }
    void TearDown() override {
        managers.reset();
        Engine::PhysicsLayers::ResetToDefaults();
    }

    Engine::World world;
    // Must stay below world and above managers: members are built in this order and destroyed in
    // reverse, so the scope covers the managers' whole life and ends before the world does.
    Framework::SingletonWorld::Scope scope{world};
    Engine::HeadlessDriver driver{world, kStep};
    std::optional<Quarn::Testing::RunManagers> managers;
    GameManager* run = nullptr;
    Engine::SceneObject* hero = nullptr;
    ChooseBuffItem* item = nullptr;
    Engine::Ref<Engine::SceneObject> itemRef;
    ChoiceLog log;
    const std::vector<BuffData> offer{{1, "Def", 5, "Blue"}, {1, "CritRate", 2, "Green"}};
};

TEST_F(ChooseBuffItemTest, ContactSendsTheOfferItsCostAndTheRedrawThenTheItemGoes) {
    int redraws = 0;
    // The full setup takes the offer, a cost and a function that draws a new offer. Counting its
    // calls shows who runs it.
    item->Setup(offer, 30, [&redraws] {
        ++redraws;
        return std::vector<BuffData>{{1, "Health", 10, "Red"}};
    });
    EXPECT_TRUE(log.refreshes.empty()) << "the full setup announces nothing";
    driver.RunFrames(2);
    EXPECT_EQ(item->itemLabel, "Item_ChooseAbility") << "no per-frame buff label over it";

    Testing::StepBodyTo(driver, *hero, kAtItem);
    ASSERT_EQ(log.starts.size(), 1u);
    const Event::EventArgs& sent = log.starts[0];
    ASSERT_EQ(sent.size(), 3u);
    const auto* buffs = Bus::Payload<Bus::StartChooseBuff, 0>(sent);
    const auto* cost = Bus::Payload<Bus::StartChooseBuff, 1>(sent);
    const auto* redraw = Bus::Payload<Bus::StartChooseBuff, 2>(sent);
    // The pointers and the function itself are checked first, because the lines below dereference
    // the former and call the latter.
    ASSERT_TRUE(buffs && cost && redraw && *redraw);
    ASSERT_EQ(buffs->size(), 2u);
    EXPECT_EQ((*buffs)[1].buffKey, "CritRate");
    EXPECT_EQ(*cost, 30);
    // The test makes this call itself. A count of exactly one afterwards means that neither the
    // setup nor the contact had drawn a new offer.
    EXPECT_EQ((*redraw)().at(0).buffKey, "Health");
    EXPECT_EQ(redraws, 1);
    // The offer contains a Def buff, so a pickup that applied its list would have changed this
    // value.
    EXPECT_EQ(run->m_PlayerData().Def, 0.0f) << "the choice applies nothing itself";
    driver.RunFrames(1);
    EXPECT_FALSE(itemRef) << "contact removes it like every buff pickup";
}

// Unlike the full setup, the one-argument form announces its offer at once through
// RefreshChooseBuff. The contact still sends all three arguments, with a cost of 0 and an empty
// function, so a receiver has to test the function before calling it.
TEST_F(ChooseBuffItemTest, TheShortSetupAnnouncesTheNewOfferAndContactSendsItWithNoRedraw) {
    item->Setup(offer);
    ASSERT_EQ(log.refreshes.size(), 1u);
    const auto* refreshed = Bus::Payload<Bus::RefreshChooseBuff, 0>(log.refreshes[0]);
    ASSERT_NE(refreshed, nullptr);
    EXPECT_EQ(refreshed->at(0).buffKey, "Def");
    EXPECT_EQ(item->itemLabel, "Item_ChooseAbility");

    Testing::StepBodyTo(driver, *hero, kAtItem);
    // Stepping away again gives a wrong second event the chance to appear before the count is
    // checked.
    Testing::StepBodyTo(driver, *hero, kAway);
    ASSERT_EQ(log.starts.size(), 1u) << "one contact, one choice";
    const auto* cost = Bus::Payload<Bus::StartChooseBuff, 1>(log.starts[0]);
    const auto* redraw = Bus::Payload<Bus::StartChooseBuff, 2>(log.starts[0]);
    ASSERT_TRUE(cost != nullptr && redraw != nullptr);
    EXPECT_EQ(*cost, 0);
    EXPECT_FALSE(*redraw) << "the short setup leaves no re-draw";
}

}  // namespace
}  // namespace Quarn::Game
