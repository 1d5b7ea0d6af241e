// A run for scroll tests: a world with the run scene's managers built by the game's own builder
// on the shipped data, its scroll manager over a small catalogue built by the test, the bus, and
// a headless driver with a fixed step.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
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
#include "tests/support/RunManagers.h"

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
    void TearDown() override {
        managers.reset();
        Framework::SingletonWorld::Set(nullptr);
    }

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

    /// The run scene's managers; the run starts up at the next frame.
    GameManager& StartRun() {
        managers.emplace(world);
        run = &managers->Run();
        return *run;
    }
    /// The run's own scroll manager over the test's catalogue, set up with that offer seed.
    ScrollManager& MakeManager(std::uint64_t seed = 7) {
        if (run == nullptr) {
            StartRun();
        }
        manager = run->m_ScrollManager.Get();
        manager->SetCatalogue(&catalogue);
        manager->randomSeed = seed;
        manager->Init();
        return *manager;
    }

    ScrollContainer catalogue;  // outlives the world, as the loaded catalogue outlives runs
    Engine::World world;
    Engine::HeadlessDriver driver{world, 0.25f};
    std::optional<Quarn::Testing::RunManagers> managers;
    GameManager* run = nullptr;
    ScrollManager* manager = nullptr;
};

}  // namespace Quarn::Game::Testing
