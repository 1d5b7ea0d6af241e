// A run for scroll tests: a world with the run manager, the scroll manager over a small
// catalogue built by the test, the bus, and a headless driver with a fixed step.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/events/Dispatcher.h"
#include "framework/singletons/SingletonWorld.h"
#include "run/GameManager.h"
#include "scrolls/BaseLevelScroll.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollManager.h"

namespace Quarn::Game::Testing {

/// A scroll that counts what the manager asks of it.
class CountingScroll : public BaseGameScroll {
public:
    using BaseGameScroll::BaseGameScroll;
    void OnTrigger() override { ++triggers; }
    void Remove(int activeTimes) override { removes.push_back(activeTimes); }
    void ResetValue() override { ++resets; }
    void LoadRecover(int activeTimes, const ScrollExtraData& args) override {
        recovered.push_back(activeTimes);
        recoveredArgs = args.size();
    }
    int triggers = 0;
    int resets = 0;
    std::vector<int> removes;
    std::vector<int> recovered;
    std::size_t recoveredArgs = 0;
};

class ScrollRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        Framework::SingletonWorld::Set(&world);
        world.GetTime().fixedDeltaTime = 0.25f;
    }
    void TearDown() override { Framework::SingletonWorld::Set(nullptr); }

    /// A scroll of class T in the catalogue under name (asset name + "Scroll").
    template <class T = CountingScroll>
    std::shared_ptr<T> Add(const std::string& name, ScrollType type = ScrollType::Normal,
                           int maxGetAmount = 1) {
        auto scroll = std::make_shared<T>(name + "Scroll");
        scroll->ScrollType = type;
        scroll->maxGetAmount = maxGetAmount;
        ScrollData entry;
        entry.Name = name;
        entry.Config = scroll;
        catalogue.AllEvents.push_back(std::move(entry));
        catalogue.InitDict();
        return scroll;
    }
    const ScrollData* Entry(const std::string& name) const { return catalogue.GetByName(name); }

    GameManager& StartRun() {
        run = &world.CreateObject("GameManager").AddComponent<GameManager>();
        if (manager != nullptr) {
            manager->gameManager = run;
        }
        return *run;
    }
    ScrollManager& MakeManager(std::uint64_t seed = 7) {
        manager = &world.CreateObject("ScrollManager").AddComponent<ScrollManager>();
        manager->SetCatalogue(&catalogue);
        manager->randomSeed = seed;
        manager->gameManager = run;
        manager->Init();
        return *manager;
    }

    ScrollContainer catalogue;  // outlives the world, as the loaded catalogue outlives runs
    Engine::World world;
    Engine::HeadlessDriver driver{world, 0.25f};
    GameManager* run = nullptr;
    ScrollManager* manager = nullptr;
};

}  // namespace Quarn::Game::Testing
