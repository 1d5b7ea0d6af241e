// Tests of DataAssetStore over real JSON files, driven by the headless frame loop.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "AssetTestFolder.h"
#include "engine/assets/DataAssetStore.h"
#include "engine/async/AwaitedWork.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "tests/support/StepUntil.h"

namespace Engine {
namespace {

// A small typed record, as configuration tables are.
struct AreaTable {
    std::string name;
    std::vector<int> weights;

    // Relies on nlohmann's exceptions for validation: at() throws when a field is missing or the
    // JSON is not an object, and get() throws on a value of the wrong type. The store has to turn
    // such a throw into a failed handle.
    static AreaTable FromJson(const nlohmann::ordered_json& json) {
        AreaTable table;
        table.name = json.at("name").get<std::string>();
        table.weights = json.at("weights").get<std::vector<int>>();
        return table;
    }
};

// Accepts any parsed JSON and keeps none of it. It exists so that a key can already be loaded as
// one type when a test asks for it as another.
struct OtherRecord {
    static OtherRecord FromJson(const nlohmann::ordered_json&) { return {}; }
};

// The store comes last because it is built from the folder's path and the world's queue; it is
// therefore also destroyed before them.
class DataAssetStoreTest : public ::testing::Test {
protected:
    // Waits for the end of a load without judging how it ended, since failed loads finish too. A
    // fatal failure here returns from this helper but not from the test that called it.
    template <class T>
    void Finish(const DataAssetHandle<T>& handle) {
        ASSERT_TRUE(Quarn::Testing::StepUntil(driver_, [&] { return handle.IsDone(); }));
    }

    Testing::AssetTestFolder folder_;
    World world_;
    HeadlessDriver driver_{world_};
    DataAssetStore store_{folder_.Path(), world_.GetMainThreadQueue()};
};

TEST_F(DataAssetStoreTest, LoadsATypedRecordAndSharesIt) {
    folder_.Write("tables/area.json", R"({"name": "Forest", "weights": [3, 1, 2]})");
    // Both requests are made before a frame runs, so the second joins a load still in progress
    // instead of finding a finished record.
    auto first = store_.LoadAsync<AreaTable>("tables/area");
    auto second = store_.LoadAsync<AreaTable>("tables/area");
    EXPECT_EQ(first.Status(), AssetStatus::Loading);
    EXPECT_EQ(first.Get(), nullptr);
    Finish(first);
    EXPECT_EQ(first.Status(), AssetStatus::Succeeded);
    ASSERT_NE(first.Get(), nullptr);
    EXPECT_EQ(first.Get()->name, "Forest");
    EXPECT_EQ(first.Get()->weights, (std::vector<int>{3, 1, 2}));
    // Equal pointers show one shared record, not two equal copies.
    EXPECT_EQ(second.Get(), first.Get());
    EXPECT_EQ(store_.LiveCount(), 1u);

    // The count follows the handles, not the shared record: it stays 1 while the second handle is
    // held and drops to 0 once that is released, even though kept still owns the data.
    auto kept = first.Share();
    first.Release();
    EXPECT_EQ(store_.LiveCount(), 1u);
    second.Release();
    EXPECT_EQ(store_.LiveCount(), 0u);
    EXPECT_EQ(kept->name, "Forest");  // a shared record outlives the handles
}

TEST_F(DataAssetStoreTest, BadAssetsFailWithAnErrorNamingThem) {
    folder_.Write("broken.json", R"({"name": "x", "weights": [1, )");
    folder_.Write("array.json", R"([1, 2, 3])");
    folder_.Write("incomplete.json", R"({"name": "NoWeights"})");
    folder_.Write("wrongtype.json", R"({"name": 5, "weights": []})");
    folder_.Write("other.json", R"({})");
    // Held for the whole test so that the key stays loaded as OtherRecord when the last case asks
    // for it as AreaTable.
    auto held = store_.LoadAsync<OtherRecord>("other");
    Finish(held);

    struct Case {
        std::string key;
        std::string mention;
    };
    // The cases cover an absent file, cut-off JSON, an array instead of an object, a missing
    // field, a wrong field type, two keys that point outside the folder, and a key already loaded
    // as another type. The second text is what the error must mention; for the file cases it
    // already contains the key, so the separate key check matters most for the last one.
    const Case cases[] = {
        {"missing", "missing.json"},     {"broken", "broken.json"},
        {"array", "array.json"},         {"incomplete", "incomplete.json"},
        {"wrongtype", "wrongtype.json"}, {"../escape", "../escape"},
        {"/etc/passwd", "/etc/passwd"},  {"other", "another type"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.key);
        // A fresh capture for each case, so an error logged by an earlier one can't satisfy this
        // check.
        LogCapture log;
        auto handle = store_.LoadAsync<AreaTable>(test.key);
        Finish(handle);
        EXPECT_EQ(handle.Status(), AssetStatus::Failed);
        EXPECT_EQ(handle.Get(), nullptr);
        EXPECT_NE(handle.Error().find(test.mention), std::string::npos) << handle.Error();
        EXPECT_NE(handle.Error().find(test.key), std::string::npos) << handle.Error();
        EXPECT_TRUE(log.Contains(LogLevel::Error, test.key));
    }
}

// The failed handle is still held while the retry runs, so the store must not answer the second
// request from the first one's failure. The old handle keeps its own outcome.
TEST_F(DataAssetStoreTest, ALoadAfterAFailureReadsTheFileAgain) {
    LogCapture log;
    auto failed = store_.LoadAsync<AreaTable>("late");
    Finish(failed);
    ASSERT_EQ(failed.Status(), AssetStatus::Failed);
    folder_.Write("late.json", R"({"name": "Late", "weights": []})");
    auto retried = store_.LoadAsync<AreaTable>("late");
    Finish(retried);
    EXPECT_EQ(retried.Status(), AssetStatus::Succeeded);
    EXPECT_EQ(failed.Status(), AssetStatus::Failed);
}

// The key is taken by value because the coroutine may resume after the caller's argument is gone.
// The store and the name are reached through a reference and a pointer, so they must outlive the
// task.
Task<void> LoadAndRecord(DataAssetStore& store, std::string key, std::string* name) {
    auto handle = store.LoadAsync<AreaTable>(key);
    // Resumes after a failed load as well, without throwing, so the null check below is what tells
    // the two outcomes apart.
    co_await handle.Completion();
    *name = handle.Get() != nullptr ? handle.Get()->name : "failed";
}

TEST_F(DataAssetStoreTest, CompletionCanBeAwaited) {
    folder_.Write("a.json", R"({"name": "A", "weights": [1]})");
    std::string loaded;
    std::string missing;
    Task<void> first = LoadAndRecord(store_, "a", &loaded);
    LogCapture log;
    Task<void> second = LoadAndRecord(store_, "nope", &missing);
    ASSERT_TRUE(
        Quarn::Testing::StepUntil(driver_, [&] { return first.IsDone() && second.IsDone(); }));
    EXPECT_EQ(loaded, "A");
    EXPECT_EQ(missing, "failed");
}

TEST(DataAssetStoreFramesTest, ADriverThatAwaitsWorkersFinishesEachLoadOnTheNextFrame) {
    // However long the worker takes, the frame after the request sees the record: a headless
    // game's loads land on the same frames on any machine.
    Testing::AssetTestFolder folder;
    folder.Write("tables/area.json", R"({"name": "Forest", "weights": [1]})");
    World world;
    HeadlessDriver driver(world);
    // The setting is shared by the whole process, so Restore resets it on leaving the test,
    // including when an ASSERT returns early.
    AwaitedWork::SetHeadlessPatience(AwaitedWork::kGamePatience);
    struct Restore {
        ~Restore() { AwaitedWork::SetHeadlessPatience(std::nullopt); }
    } restore;
    DataAssetStore store(folder.Path(), world.GetMainThreadQueue());
    // The handle dies at the end of each round, so the next round starts a load of its own. Twenty
    // rounds give varying worker timing a chance to show.
    for (int round = 0; round < 20; ++round) {
        auto handle = store.LoadAsync<AreaTable>("tables/area");
        ASSERT_FALSE(handle.IsDone());
        // Exactly one frame, because StepUntil would hide a load that landed a frame late.
        driver.RunFrames(1);
        ASSERT_TRUE(handle.IsDone()) << "round " << round;
        EXPECT_EQ(handle.Status(), AssetStatus::Succeeded);
    }
}

}  // namespace
}  // namespace Engine
