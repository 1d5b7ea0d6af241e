// Tests of the preferences writer thread against a disk the test opens and closes: the order of
// the commits, the folding of snapshots that queue up, failures and their retry, and the waits.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/PreferencesChanges.h"
#include "engine/services/PreferencesWriter.h"

namespace Engine {
namespace {

using Value = PreferencesChanges::Value;
using Values = std::map<std::string, Value, std::less<>>;

PreferencesChanges Set(std::initializer_list<std::pair<const char*, std::optional<Value>>> keys,
                       bool deleteAll = false) {
    PreferencesChanges changes;
    changes.deleteAll = deleteAll;
    for (const auto& [key, value] : keys) {
        changes.keys.insert_or_assign(key, value);
    }
    return changes;
}

bool operator==(const PreferencesChanges& a, const PreferencesChanges& b) {
    return a.deleteAll == b.deleteAll && a.keys == b.keys;
}

// A disk whose commits the test holds at a gate: every commit is recorded as it starts, waits
// while the gate is shut, and then fails or applies its changes.
class GatedDisk {
public:
    bool Commit(const PreferencesChanges& changes, std::string* error) {
        std::unique_lock lock(mutex_);
        started_.push_back(changes);
        startedChanged_.notify_all();
        gateChanged_.wait(lock, [this] { return open_; });
        if (failures_ > 0) {
            --failures_;
            *error = "the disk is full";
            return false;
        }
        changes.ApplyTo(values_);
        return true;
    }
    PreferencesWriter::Commit AsCommit() {
        return [this](const PreferencesChanges& changes, std::string* error) {
            return Commit(changes, error);
        };
    }

    void Shut() { SetGate(false); }
    void Open() { SetGate(true); }
    void FailNext(int count) {
        std::lock_guard lock(mutex_);
        failures_ = count;
    }
    // Returns once the writer has started its count-th commit (it may be held at the gate).
    void AwaitStarted(std::size_t count) {
        std::unique_lock lock(mutex_);
        startedChanged_.wait(lock, [&] { return started_.size() >= count; });
    }
    std::vector<PreferencesChanges> Started() {
        std::lock_guard lock(mutex_);
        return started_;
    }
    Values Stored() {
        std::lock_guard lock(mutex_);
        return values_;
    }

private:
    void SetGate(bool open) {
        {
            std::lock_guard lock(mutex_);
            open_ = open;
        }
        gateChanged_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable gateChanged_;
    std::condition_variable startedChanged_;
    bool open_ = true;
    int failures_ = 0;
    std::vector<PreferencesChanges> started_;
    Values values_;
};

TEST(PreferencesChangesTest, LaterChangesFoldOverEarlierOnes) {
    const struct {
        const char* what;
        PreferencesChanges earlier;
        PreferencesChanges later;
        PreferencesChanges folded;
    } cases[] = {
        {"a later value wins, others stay", Set({{"a", 1}, {"b", 2}}), Set({{"a", 3}}),
         Set({{"a", 3}, {"b", 2}})},
        {"a later delete wins over a value", Set({{"a", 1}}), Set({{"a", std::nullopt}}),
         Set({{"a", std::nullopt}})},
        {"a value after a delete comes back", Set({{"a", std::nullopt}}), Set({{"a", "x"}}),
         Set({{"a", "x"}})},
        {"a later delete-all drops what came before it", Set({{"a", 1}, {"b", 2}}),
         Set({{"c", 3}}, true), Set({{"c", 3}}, true)},
        {"changes after a delete-all keep it", Set({{"a", 1}}, true), Set({{"b", 2}}),
         Set({{"a", 1}, {"b", 2}}, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PreferencesChanges folded = c.earlier;
        folded.Absorb(PreferencesChanges(c.later));
        EXPECT_TRUE(folded == c.folded);

        // Applying the fold equals applying both in turn.
        Values stepwise = {{"a", 0}, {"z", 9}};
        Values once = stepwise;
        c.earlier.ApplyTo(stepwise);
        c.later.ApplyTo(stepwise);
        folded.ApplyTo(once);
        EXPECT_EQ(once, stepwise);
    }
}

TEST(PreferencesWriterTest, SnapshotsQueuedBehindASlowCommitGoInOrderAsOne) {
    GatedDisk disk;
    PreferencesWriter writer(disk.AsCommit());
    disk.Shut();
    EXPECT_EQ(writer.HandOver(Set({{"a", 1}})), 1u);
    disk.AwaitStarted(1);  // the writer holds the first snapshot at the gate
    EXPECT_EQ(writer.HandOver(Set({{"a", 2}, {"b", 1}})), 2u);
    EXPECT_EQ(writer.HandOver(Set({{"b", std::nullopt}, {"c", "x"}})), 3u);
    EXPECT_EQ(writer.HandOver(Set({{"a", 3}})), 4u);
    EXPECT_TRUE(writer.HasUnwritten());
    disk.Open();
    EXPECT_TRUE(writer.Wait());

    const std::vector<PreferencesChanges> commits = disk.Started();
    ASSERT_EQ(commits.size(), 2u);
    EXPECT_TRUE(commits[0] == Set({{"a", 1}}));
    EXPECT_TRUE(commits[1] == Set({{"a", 3}, {"b", std::nullopt}, {"c", "x"}}));
    EXPECT_EQ(writer.Committed(), 2u);
    EXPECT_FALSE(writer.HasUnwritten());
    EXPECT_EQ(disk.Stored(), (Values{{"a", 3}, {"c", "x"}}));
    EXPECT_TRUE(writer.TakeFailures().empty());
}

TEST(PreferencesWriterTest, AFailedSnapshotIsReportedKeptAndWrittenUnderTheNextOne) {
    GatedDisk disk;
    PreferencesWriter writer(disk.AsCommit());
    disk.FailNext(1);
    writer.HandOver(Set({{"save", "first"}, {"time", 1}}));
    EXPECT_FALSE(writer.Wait());
    EXPECT_TRUE(writer.HoldsFailure());
    EXPECT_TRUE(writer.HasUnwritten());
    EXPECT_TRUE(disk.Stored().empty());
    ASSERT_TRUE(writer.HasFailures());
    const std::vector<PreferencesWriter::Failure> failures = writer.TakeFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].save, 1u);
    EXPECT_EQ(failures[0].error, "the disk is full");
    EXPECT_FALSE(writer.HasFailures());

    // Nothing retries the kept snapshot on its own; the next hand-over carries it.
    EXPECT_EQ(disk.Started().size(), 1u);
    writer.HandOver(Set({{"volume", 3}}));
    EXPECT_TRUE(writer.Wait());
    const std::vector<PreferencesChanges> commits = disk.Started();
    ASSERT_EQ(commits.size(), 2u);
    EXPECT_TRUE(commits[1] == Set({{"save", "first"}, {"time", 1}, {"volume", 3}}));
    EXPECT_FALSE(writer.HoldsFailure());

    // An empty hand-over only asks for a kept failure to be tried again.
    disk.FailNext(1);
    writer.HandOver(Set({{"time", 2}}));
    EXPECT_FALSE(writer.Wait());
    writer.HandOver({});
    EXPECT_TRUE(writer.Wait());
    EXPECT_EQ(disk.Stored(), (Values{{"save", "first"}, {"time", 2}, {"volume", 3}}));
    EXPECT_EQ(writer.TakeFailures().size(), 1u);
}

TEST(PreferencesWriterTest, AFailureWithNewerSnapshotsWaitingIsRetriedWithThemInOrder) {
    GatedDisk disk;
    PreferencesWriter writer(disk.AsCommit());
    disk.Shut();
    disk.FailNext(1);
    writer.HandOver(Set({{"a", 1}, {"b", 1}}));
    disk.AwaitStarted(1);
    writer.HandOver(Set({{"a", 2}}));
    disk.Open();
    EXPECT_TRUE(writer.Wait());
    const std::vector<PreferencesChanges> commits = disk.Started();
    ASSERT_EQ(commits.size(), 2u);
    EXPECT_TRUE(commits[1] == Set({{"a", 2}, {"b", 1}}));  // the newer value wins the retry
    const auto failures = writer.TakeFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].save, 1u);
    EXPECT_EQ(disk.Stored(), (Values{{"a", 2}, {"b", 1}}));
}

TEST(PreferencesWriterTest, TheDestructorWaitsForEverythingHandedOver) {
    GatedDisk disk;
    {
        PreferencesWriter writer(disk.AsCommit());
        disk.Shut();
        writer.HandOver(Set({{"a", 1}}));
        disk.AwaitStarted(1);
        writer.HandOver(Set({{"b", 2}}));
        disk.Open();
    }
    EXPECT_EQ(disk.Stored(), (Values{{"a", 1}, {"b", 2}}));

    // A writer that was never handed anything starts no thread and waits for nothing.
    PreferencesWriter idle(disk.AsCommit());
    EXPECT_TRUE(idle.Wait());
    EXPECT_FALSE(idle.HasUnwritten());
}

}  // namespace
}  // namespace Engine
