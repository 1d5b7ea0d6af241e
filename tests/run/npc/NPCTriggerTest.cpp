// The characters' triggers through the physics step: the hero's first contact sends the
// character's bus event once, and the character retires.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "creatures/hero/BaseHero.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/ui/Text.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/events/SubscriptionList.h"
#include "framework/singletons/SingletonWorld.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/vocab/ScrollType.h"
#include "run/npc/NPCAngelTrigger.h"
#include "run/npc/NPCBlackSmithTrigger.h"
#include "run/npc/NPCDevilTrigger.h"
#include "run/npc/NPCMerchantTrigger.h"
#include "scrolls/ScrollData.h"
#include "scrolls/ScrollEvents.h"
#include "tests/run/npc/LaneContact.h"

namespace Quarn::Game {
namespace {

// Moves a hero body in and out of a character's trigger volume and reads what goes out on the bus.
// The fixture gives the physics and the driver the same step of 1/50 s, and MeetingLog gathers the
// four kinds of meeting in order of arrival. A test adds one trigger component to the character,
// places the hero inside, and checks the event's payload, the switched-off collider and the
// character's removal about three seconds later. That wait runs on scaled time, so a paused run
// holds it.
constexpr float kStep = 1.0f / 50.0f;
// This point lies 15 units along z from the character, well clear of its box of size 2, so a body
// placed here ends its contact.
const glm::vec3 kAway{0, 0, -10};
const glm::vec3 kInside{0, 0, 5};

// Records every meeting sent on the bus, with its payload.
class MeetingLog {
public:
    struct Meeting {
        std::string name;
        // A copy of the payload, so it can be read after the handler has returned and the sender's
        // arguments are gone.
        Event::EventArgs args;
    };
    // The handlers are bound to this object's address, so a log has to stay where it was built.
    MeetingLog() {
        subscriptions_.Add(Bus::Subscribe<Bus::MeetAngel>(this, &MeetingLog::OnAngel));
        subscriptions_.Add(Bus::Subscribe<Bus::MeetDevil>(this, &MeetingLog::OnDevil));
        subscriptions_.Add(Bus::Subscribe<Bus::MeetMerchant>(this, &MeetingLog::OnMerchant));
        subscriptions_.Add(Bus::Subscribe<Bus::MeetBlackSmith>(this, &MeetingLog::OnBlackSmith));
    }
    // Ends the subscriptions while the meetings vector still exists, so that no event can reach a
    // half-destroyed log.
    ~MeetingLog() { subscriptions_.Clear(); }
    void OnAngel(Event::EventArgs& args) { meetings.push_back({"MeetAngel", args}); }
    void OnDevil(Event::EventArgs& args) { meetings.push_back({"MeetDevil", args}); }
    void OnMerchant(Event::EventArgs& args) { meetings.push_back({"MeetMerchant", args}); }
    void OnBlackSmith(Event::EventArgs& args) { meetings.push_back({"MeetBlackSmith", args}); }

    std::vector<Meeting> meetings;

private:
    Quarn::Event::SubscriptionList subscriptions_;
};

class NPCTriggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The layer settings are static and outlive a world, so they are reset here and again in
        // TearDown to keep one test from affecting the next.
        Engine::PhysicsLayers::ResetToDefaults();
        world.GetTime().fixedDeltaTime = kStep;
        hero = &MakeBody("Hero");
        hero->AddComponent<BaseHero>();
        character = &MakeCharacter();
    }
    void TearDown() override { Engine::PhysicsLayers::ResetToDefaults(); }

    // Makes just the trigger volume at the inside point. The component under test is added by the
    // test itself, since its type and fields differ from case to case. The world owns the object.
    Engine::SceneObject& MakeCharacter() {
        Engine::SceneObject& made = world.CreateObject("Character");
        made.GetTransform().SetPosition(kInside);
        auto& box = made.AddComponent<Engine::BoxCollider>();
        box.SetSize({2, 2, 2});
        box.SetTrigger(true);
        return made;
    }
    Engine::SceneObject& MakeBody(const std::string& name) {
        return Testing::MakeLaneBody(world, name, kAway);
    }
    void Place(Engine::SceneObject& body, const glm::vec3& where) {
        Testing::StepBodyTo(driver, body, where);
    }
    // Reads through the raw character pointer, so it may be called only while that object lives.
    // Tests that outlast the character watch it through an Engine::Ref.
    bool VolumeOn() const { return character->GetComponent<Engine::Collider>()->Enabled(); }

    Engine::World world;
    Framework::SingletonWorld::Scope scope{world};
    Engine::HeadlessDriver driver{world, kStep};
    Engine::SceneObject* hero = nullptr;
    Engine::SceneObject* character = nullptr;
    // Declared last and so destroyed first: its subscriptions end before the scope and the world
    // go.
    MeetingLog log;
};

TEST_F(NPCTriggerTest, EachLevelledCharacterIsMetOnceWithItsLevelAndThenGoes) {
    const struct {
        std::string_view event;
        std::function<NPCLevelTrigger&(Engine::SceneObject&)> add;
    } cases[] = {
        {Bus::MeetAngel::name,
         [](Engine::SceneObject& o) -> NPCLevelTrigger& {
             return o.AddComponent<NPCAngelTrigger>();
         }},
        {Bus::MeetDevil::name,
         [](Engine::SceneObject& o) -> NPCLevelTrigger& {
             return o.AddComponent<NPCDevilTrigger>();
         }},
        {Bus::MeetMerchant::name,
         [](Engine::SceneObject& o) -> NPCLevelTrigger& {
             return o.AddComponent<NPCMerchantTrigger>();
         }},
    };
    // The loop makes its own character at the same place. The one from SetUp would otherwise stand
    // there as a second volume.
    character->Destroy();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.event));
        character = &MakeCharacter();
        log.meetings.clear();
        NPCLevelTrigger& trigger = c.add(*character);
        trigger.level = 4;
        // The reference turns false once the object is destroyed, which the raw pointer could not
        // show.
        const Engine::Ref<Engine::SceneObject> characterRef = character;

        // Built like the hero's body but without a BaseHero component, so the silence below comes
        // from who touches the volume and not from how the body is made.
        Engine::SceneObject& enemy = MakeBody("Enemy");
        Place(enemy, kInside);
        EXPECT_TRUE(log.meetings.empty()) << "only the hero meets a character";
        Place(enemy, kAway);

        Place(*hero, kInside);
        ASSERT_EQ(log.meetings.size(), 1u);
        EXPECT_EQ(log.meetings[0].name, c.event);
        ASSERT_EQ(log.meetings[0].args.size(), 1u);
        EXPECT_EQ(std::any_cast<int>(log.meetings[0].args[0]), 4);
        EXPECT_FALSE(VolumeOn());

        // Going out and in again would be a fresh contact, but the collider is off by now and the
        // count stays at one.
        Place(*hero, kAway);
        Place(*hero, kInside);
        EXPECT_EQ(log.meetings.size(), 1u) << "met once";

        // Brackets the departure: the character is still there after 2.9 s and gone after 3.1 s.
        // The steps spent in the two placements above count towards the wait as well.
        driver.RunSeconds(2.9);
        EXPECT_TRUE(characterRef);
        driver.RunSeconds(0.2);
        EXPECT_FALSE(characterRef);
        // Clears the spot for the next case. A hero left inside would meet the next character
        // while the enemy is being tried, and the log would not be empty.
        Place(*hero, kAway);
    }
}

TEST_F(NPCTriggerTest, PausedRunKeepsTheMetCharacter) {
    character->AddComponent<NPCAngelTrigger>();
    const Engine::Ref<Engine::SceneObject> characterRef = character;
    Place(*hero, kInside);
    world.GetTime().timeScale = 0.0f;
    // Five seconds are longer than the whole wait, so a departure counted in unscaled time would
    // show here.
    driver.RunSeconds(5.0);
    EXPECT_TRUE(characterRef);
    world.GetTime().timeScale = 1.0f;
    // With time running again, 3.1 s are enough for the character to go.
    driver.RunSeconds(3.1);
    EXPECT_FALSE(characterRef);
}

TEST_F(NPCTriggerTest, BlacksmithOffersWhatTheScrollDrawGivesForWeapons) {
    ScrollData first{"icon/a", "Weapon_A", nullptr, "", ""};
    ScrollData second{"icon/b", "Weapon_B", nullptr, "", ""};
    auto& smith = character->AddComponent<NPCBlackSmithTrigger>();
    std::vector<std::pair<int, Bus::ScrollTypeList>> draws;
    // Stands in for the scroll draw and notes what it was asked for. The result holds addresses of
    // the two local scrolls, so the comparison below is by identity and the scrolls must outlive
    // the meeting.
    smith.GetScrolls = [&](int amount, const Bus::ScrollTypeList& types) {
        draws.emplace_back(amount, types);
        return Bus::ScrollList{&first, &second};
    };

    Place(*hero, kInside);
    ASSERT_EQ(draws.size(), 1u);
    // One contact makes one draw, asking for two scrolls of the weapon type alone.
    EXPECT_EQ(draws[0].first, 2);
    EXPECT_EQ(draws[0].second, Bus::ScrollTypeList{ScrollType::Weapon});
    ASSERT_EQ(log.meetings.size(), 1u);
    EXPECT_EQ(log.meetings[0].name, Bus::MeetBlackSmith::name);
    // The order of the payload matters to whoever receives it: the drawn scrolls come first, the
    // types they were drawn from second.
    EXPECT_EQ(std::any_cast<Bus::ScrollList>(log.meetings[0].args[0]),
              (Bus::ScrollList{&first, &second}));
    EXPECT_EQ(std::any_cast<Bus::ScrollTypeList>(log.meetings[0].args[1]),
              Bus::ScrollTypeList{ScrollType::Weapon});
    EXPECT_FALSE(VolumeOn());
}

TEST_F(NPCTriggerTest, BlacksmithWithNothingToOfferSendsTheEmptyDraw) {
    auto& smith = character->AddComponent<NPCBlackSmithTrigger>();
    smith.GetScrolls = [](int, const Bus::ScrollTypeList&) { return Bus::ScrollList{}; };
    const Engine::Ref<Engine::SceneObject> characterRef = character;
    Place(*hero, kInside);
    ASSERT_EQ(log.meetings.size(), 1u) << "the meeting is sent with what the draw gave";
    EXPECT_TRUE(std::any_cast<Bus::ScrollList>(log.meetings[0].args[0]).empty());
    // An empty draw still uses up the smith: he is spent and leaves after the same wait as one
    // with scrolls to offer.
    EXPECT_TRUE(smith.IsSpent());
    driver.RunSeconds(3.1);
    EXPECT_FALSE(characterRef);
}

TEST_F(NPCTriggerTest, TitleShowsTheLocalizedKeyOrKeepsItsText) {
    Localization::QuarnLocalization::SetService(nullptr);  // a key reads as itself
    const struct {
        std::string key;
        std::string shown;
    } cases[] = {{"NPC_Angel_Title", "NPC_Angel_Title"}, {"", "authored"}};
    // The title begins with a text of its own so that both outcomes can be told apart: a key
    // replaces it, an empty key leaves it.
    for (const auto& c : cases) {
        Engine::SceneObject& npc = world.CreateObject("Npc");
        auto& title = world.CreateObject("Title").AddComponent<Engine::Text>();
        title.SetText("authored");
        auto& trigger = npc.AddComponent<NPCDevilTrigger>();
        trigger.titleTMP = &title;
        trigger.titleStr = c.key;
        // The title is filled in when the component starts, during this frame, so both fields have
        // to be set before it runs.
        driver.RunFrames(1);
        EXPECT_EQ(title.GetText(), c.shown) << c.key;
    }
    // Without a title text the character starts all the same.
    world.CreateObject("Bare").AddComponent<NPCMerchantTrigger>().titleStr = "NPC_Merchant";
    driver.RunFrames(1);
}

}  // namespace
}  // namespace Quarn::Game
