// The shipped character templates end to end: spawned by the spawner, met by the hero.
#include <gtest/gtest.h>

#include <any>
#include <memory>

#include "content/run/npc/NPCContent.h"
#include "creatures/hero/BaseHero.h"
#include "creatures/npc/NPCSpawnManager.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsLayers.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/events/SubscriptionList.h"
#include "framework/singletons/SingletonWorld.h"
#include "scrolls/ScrollData.h"
#include "scrolls/ScrollEvents.h"
#include "tests/run/npc/LaneContact.h"

namespace Quarn::Content {
namespace {

// Plays one blacksmith meeting through real physics: the shipped templates are registered, the
// spawner builds the character from a config, and a ball body carrying the hero component is
// walked past it. The collector subscribes to the meeting event and keeps the scroll list found in
// the first argument. The test can then count the meetings and compare the offer with the one
// scroll its stubbed draw returns.
struct OfferLog {
    void OnBlackSmith(Event::EventArgs& args) {
        offers.push_back(std::any_cast<Bus::ScrollList>(args.at(0)));
    }
    std::vector<Bus::ScrollList> offers;
};

TEST(NPCContentTest, SpawnedBlacksmithIsMetByTheHeroOnce) {
    Testing::LaneWorld lane;
    Engine::World& world = lane.world;
    Engine::HeadlessDriver& driver = lane.driver;
    Engine::TemplateRegistry templates{world};
    Game::ScrollData sword{"icon/sword", "Weapon_Sword", nullptr, "", ""};
    RegisterNPCTemplates(
        templates, [&sword](int, const Bus::ScrollTypeList&) { return Bus::ScrollList{&sword}; });
    auto& spawner = BuildNPCSpawnManager(world.GetSceneManager().ActiveScene(), templates);
    OfferLog log;
    Quarn::Event::SubscriptionList subscriptions;
    subscriptions.Add(Bus::Subscribe<Bus::MeetBlackSmith>(&log, &OfferLog::OnBlackSmith));

    auto config = std::make_shared<Creature::NPC::NPCConfig>();
    config->AssetRefPrefab3D = Engine::ObjectTemplate(kBlackSmithTemplate, nullptr);
    Engine::SceneObject& area = world.CreateObject("EventArea");
    auto request = spawner.CreateNPC(config, &area, {0, 0, 12});
    // Spawning finishes over several frames, so the driver runs up to 60 of them. Without a
    // character the walk would prove nothing.
    driver.RunUntil([&] { return request.IsDone(); }, 60);
    ASSERT_NE(request.Result(), nullptr);

    Engine::SceneObject& hero = Testing::MakeLaneBody(world, "Hero", {0, 0, 0}, 0.3f);
    hero.AddComponent<Game::BaseHero>();
    // The walk takes 64 steps from z = 0 to z = 15.75, past the spawn point at z = 12. A step of
    // 0.25 is shorter than the body's radius of 0.3, so consecutive positions overlap.
    for (float z = 0; z < 16; z += 0.25f) {
        Testing::StepBodyTo(driver, hero, {0, 0, z});
    }
    subscriptions.Clear();
    ASSERT_EQ(log.offers.size(), 1u);
    EXPECT_EQ(log.offers[0], Bus::ScrollList{&sword});
}

}  // namespace
}  // namespace Quarn::Content
