// Handles, flags and walk lists are reused from one life to the next: what one life leaves
// must never show through in another.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "tests/engine/core/Recorder.h"

namespace {

using EngineTest::Recorder;
using Journal = std::vector<std::string>;

class ReuseTest : public ::testing::Test {
protected:
    Journal journal;
    Engine::World world;
    Engine::HeadlessDriver driver{world, 1.0f / 60.0f};
};

TEST_F(ReuseTest, HandlesToTheDeadStayNullWhileNewObjectsTakeOverTheirMemoryAndFlags) {
    // Dead handles held across the next lives: every new object and component made after the
    // deaths (from the same memory and the recycled flags of the handles let go) is live, and
    // not one old handle comes back.
    std::vector<Engine::Ref<Engine::SceneObject>> oldObjects;
    std::vector<Engine::Ref<Recorder>> oldRecorders;
    std::vector<const Engine::LifeFlag*> oldFlags;
    for (int round = 0; round < 3; ++round) {
        std::vector<Engine::SceneObject*> made;
        for (int i = 0; i < 40; ++i) {
            Engine::SceneObject& object = world.CreateObject("o" + std::to_string(i));
            Recorder& recorder = object.AddComponent<Recorder>(journal);
            for (const Engine::LifeFlag* flag : oldFlags) {
                ASSERT_NE(object.Life().get(), flag);
                ASSERT_NE(recorder.Life().get(), flag);
            }
            EXPECT_TRUE(Engine::Ref<Recorder>(recorder));
            made.push_back(&object);
        }
        for (size_t i = 0; i < made.size(); ++i) {
            if (i % 2 == 0) {  // the odd ones' handles go with the frame: their flags recycle
                oldObjects.emplace_back(made[i]);
                oldRecorders.emplace_back(made[i]->GetComponent<Recorder>());
                oldFlags.push_back(made[i]->Life().get());
            }
            made[i]->Destroy();
        }
        driver.RunFrames(1);
        for (size_t k = 0; k < oldObjects.size(); ++k) {
            EXPECT_FALSE(oldObjects[k]) << "round " << round << ", handle " << k;
            EXPECT_FALSE(oldRecorders[k]) << "round " << round << ", handle " << k;
        }
    }
    EXPECT_EQ(world.GetSceneManager().ActiveScene().RootCount(), 0u);
}

TEST_F(ReuseTest, AComponentRemovedAloneLeavesNoHandleToItsSuccessor) {
    Engine::SceneObject& object = world.CreateObject("a");
    Engine::Ref<Recorder> first(object.AddComponent<Recorder>(journal));
    first->Destroy();
    driver.RunFrames(1);
    Recorder& second = object.AddComponent<Recorder>(journal);
    driver.RunFrames(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(object.GetComponent<Recorder>(), &second);
    EXPECT_EQ(object.ComponentCount(), 1u);
    EXPECT_EQ(second.updates, 1);
}

class Numbered : public Engine::Component {
public:
    explicit Numbered(int id) : id(id) {}
    void OnUpdate() override { ++updates; }
    int id;
    int updates = 0;
};

std::vector<int> Ids(const Engine::SceneObject& object) {
    std::vector<int> ids;
    for (const Numbered* numbered : object.GetComponents<Numbered>()) {
        ids.push_back(numbered->id);
    }
    return ids;
}

TEST_F(ReuseTest, AComponentListPastItsFirstRoomKeepsItsOrderThroughRemovalsAndGrowth) {
    Engine::SceneObject& object = world.CreateObject("many");
    std::vector<Engine::Ref<Numbered>> refs;
    for (int id = 0; id < 6; ++id) {
        refs.emplace_back(object.AddComponent<Numbered>(id));
    }
    driver.RunFrames(1);
    refs[1]->Destroy();
    refs[4]->Destroy();
    driver.RunFrames(1);
    EXPECT_EQ(Ids(object), (std::vector<int>{0, 2, 3, 5}));
    EXPECT_FALSE(refs[1]);
    EXPECT_FALSE(refs[4]);
    for (int id = 6; id < 11; ++id) {
        refs.emplace_back(object.AddComponent<Numbered>(id));
    }
    driver.RunFrames(2);
    EXPECT_EQ(Ids(object), (std::vector<int>{0, 2, 3, 5, 6, 7, 8, 9, 10}));
    // The kept ones never missed a frame; the removed ones got none after their removal.
    EXPECT_EQ(refs[0]->updates, 4);
    EXPECT_EQ(refs[10]->updates, 2);
    object.Destroy();
    driver.RunFrames(1);
    for (const Engine::Ref<Numbered>& ref : refs) {
        EXPECT_FALSE(ref);
    }
}

// Switches another object off in its own exit, destroys a third from OnDestroy and, once
// started, adds a component that starts in the same frame's later batch.
class Chain : public Engine::Component {
public:
    Chain(Journal& journal, Engine::SceneObject* toSwitch, Engine::SceneObject* toDestroy)
        : journal_(journal), toSwitch_(toSwitch), toDestroy_(toDestroy) {}
    void OnStart() override {
        journal_.push_back(GetSceneObject().Name() + ":start");
        GetSceneObject().AddComponent<Recorder>(journal_);
    }
    void OnDisable() override {
        journal_.push_back(GetSceneObject().Name() + ":disable");
        if (toSwitch_ != nullptr) {
            toSwitch_->SetActive(false);  // nested in the walk of this object's own switch
        }
    }
    void OnDestroy() override {
        journal_.push_back(GetSceneObject().Name() + ":destroy");
        if (toDestroy_ != nullptr) {
            toDestroy_->Destroy();  // queued while the destroy queue is being walked
        }
    }

private:
    Journal& journal_;
    Engine::SceneObject* toSwitch_;
    Engine::SceneObject* toDestroy_;
};

TEST_F(ReuseTest, NestedWalksOfStartsSwitchesAndDestroysEachKeepTheirOwnList) {
    Engine::SceneObject& third = world.CreateObject("third");
    third.AddComponent<Recorder>(journal);
    Engine::SceneObject& second = world.CreateObject("second");
    second.AddComponent<Recorder>(journal);
    Engine::SceneObject& first = world.CreateObject("first");
    first.AddComponent<Chain>(journal, &second, &third);
    Engine::Ref<Engine::SceneObject> thirdRef(third);
    driver.RunFrames(1);
    // The Recorder that first's Chain adds as it starts waits for the next batch.
    EXPECT_EQ(journal, (Journal{"third:create", "third:enable", "second:create", "second:enable",
                                "third:start", "second:start", "first:start", "first:create",
                                "first:enable", "first:start"}));
    journal.clear();
    first.SetActive(false);
    EXPECT_EQ(journal, (Journal{"first:disable", "second:disable", "first:disable"}));
    journal.clear();
    first.Destroy();
    driver.RunFrames(1);
    EXPECT_EQ(journal,
              (Journal{"first:destroy", "first:destroy", "third:disable", "third:destroy"}));
    EXPECT_FALSE(thirdRef);
    EXPECT_FALSE(second.ActiveSelf());
    EXPECT_EQ(world.GetSceneManager().ActiveScene().RootCount(), 1u);
}

}  // namespace
