// A subtree's revision is what lets a reader keep a list of its active parts in order (the
// scripted player's look of a canvas): every change to which parts are there, which are active
// or in what order moves it; a change outside the subtree or to a placement does not.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace {

struct Part : Engine::Component {};

TEST(SubtreeRevisionTest, EveryChangeOfTheSubtreesActivePartsOrOrderMovesItAndNothingElseDoes) {
    Engine::World world;
    Engine::HeadlessDriver driver(world, 1.0f / 60.0f);
    Engine::SceneObject& root = world.CreateObject("root");
    Engine::SceneObject& panel = world.CreateObject("panel", &root);
    Engine::SceneObject& first = world.CreateObject("first", &panel);
    Engine::SceneObject& second = world.CreateObject("second", &panel);
    Engine::SceneObject& elsewhere = world.CreateObject("elsewhere");
    Engine::SceneObject& stray = world.CreateObject("stray", &elsewhere);
    Engine::SceneObject* made = nullptr;

    struct Change {
        const char* what;
        std::function<void()> change;
        bool moves;
    };
    const Change changes[] = {
        {"a component is added below", [&] { first.AddComponent<Part>(); }, true},
        {"it is removed", [&] { first.GetComponent<Part>()->Destroy(); }, true},
        {"a child is made below", [&] { made = &world.CreateObject("made", &second); }, true},
        {"it is destroyed", [&] { made->Destroy(); }, true},
        {"a deep child is switched off", [&] { second.SetActive(false); }, true},
        {"it is switched on", [&] { second.SetActive(true); }, true},
        {"the panel is switched off, its children's own flags unchanged",
         [&] { panel.SetActive(false); }, true},
        {"the panel is switched on", [&] { panel.SetActive(true); }, true},
        {"two children change places", [&] { second.SetAsFirstSibling(); }, true},
        {"an object moves in from elsewhere", [&] { stray.SetParent(&first); }, true},
        {"it moves out again", [&] { stray.SetParent(&elsewhere); }, true},
        {"an object elsewhere is switched off", [&] { stray.SetActive(false); }, false},
        {"an object elsewhere gains a component", [&] { stray.AddComponent<Part>(); }, false},
        {"a child is moved in space",
         [&] {
             first.GetTransform().SetLocalPosition({1, 2, 3});
         },
         false},
        {"a child is switched on that is on already", [&] { first.SetActive(true); }, false},
        {"the root itself is switched off", [&] { root.SetActive(false); }, false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const uint64_t before = root.SubtreeRevision();
        change.change();
        driver.RunFrames(1);  // destructions happen at the frame's end
        EXPECT_EQ(root.SubtreeRevision() != before, change.moves);
    }
}

// A reader keeps its lists by object and revision: an object made where a destroyed one lived
// must not show that one's revision, so two objects built alike never show the same one (unless
// one holds the other), and one that nothing ever joined shows none.
TEST(SubtreeRevisionTest, ObjectsBuiltAlikeShowDifferentRevisions) {
    Engine::World world;
    Engine::HeadlessDriver driver(world, 1.0f / 60.0f);
    const auto build = [&world](const char* name) -> Engine::SceneObject& {
        Engine::SceneObject& panel = world.CreateObject(name);
        panel.AddComponent<Part>();
        world.CreateObject("child", &panel).AddComponent<Part>();
        return panel;
    };
    Engine::SceneObject& first = build("first");
    Engine::SceneObject& second = build("second");
    EXPECT_NE(first.SubtreeRevision(), second.SubtreeRevision());
    EXPECT_NE(first.GetChild(0)->SubtreeRevision(), second.GetChild(0)->SubtreeRevision());
    first.Destroy();
    driver.RunFrames(1);
    Engine::SceneObject& again = build("first");
    EXPECT_NE(again.SubtreeRevision(), second.SubtreeRevision());
    EXPECT_EQ(world.CreateObject("bare").SubtreeRevision(), 0u);
}

}  // namespace
