// A world with a configuration-asset manager over a data folder, for the tests of its loading.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/assets/DataAssetStore.h"
#include "engine/async/Task.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/World.h"
#include "framework/config/ResourcesManager.h"
#include "framework/singletons/SingletonWorld.h"

namespace Quarn::Testing {

inline std::filesystem::path ShippedData() {
    const char* dir = std::getenv("QUARN_DATA_DIR");
    return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::path("data");
}

/// A world with a configuration-asset manager over a data folder, and a temp folder of its own
/// to write assets into.
class ResourcesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("quarn_resources_test_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    Res::ResourcesManager& Manager(const std::filesystem::path& root) {
        store = std::make_unique<Engine::DataAssetStore>(root, world.GetMainThreadQueue());
        auto& manager =
            world.CreateObject("ResourcesManager").AddComponent<Res::ResourcesManager>();
        manager.assetStore = store.get();
        return manager;
    }
    void Write(const std::string& key, const std::string& text) {
        auto path = folder / (key + ".json");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    // Steps frames until the load has finished; file reads run on a worker, so between frames
    // the worker is given a moment of real time.
    void Run(Res::ResourcesManager& manager) {
        Engine::Task<void> task = manager.LoadAllAsync();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!task.IsDone() && std::chrono::steady_clock::now() < giveUp) {
            driver.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(task.IsDone());
        ASSERT_FALSE(task.IsFaulted());
    }

    std::filesystem::path folder;
    Engine::World world;
    Framework::SingletonWorld::Scope scope{world};
    Engine::HeadlessDriver driver{world};
    std::unique_ptr<Engine::DataAssetStore> store;
};

}  // namespace Quarn::Testing
