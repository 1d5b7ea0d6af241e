// Tests of Preferences on real SQLite files: persistence, one-transaction saves, damaged files.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "engine/core/LogCapture.h"
#include "engine/services/Preferences.h"

namespace Engine {
namespace {

using Testing::TempFolder;

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

void RunSql(const std::filesystem::path& file, const char* sql) {
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &database), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(database, sql, nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(database);
}

TEST(PreferencesTest, ValuesSurviveReopeningAndKeepTheirKind) {
    TempFolder folder;
    const auto file = folder / "prefs.db";
    {
        Preferences prefs(file);
        EXPECT_EQ(prefs.Status().outcome, Preferences::OpenOutcome::Created);
        prefs.SetInt("FPS", 60);
        prefs.SetInt("Negative", -2147483647 - 1);
        prefs.SetString("selected_locale", "zh-Hans");
        prefs.SetString("Empty", "");
        prefs.SetString("Unicode", "玩家\n\"quoted\"");
        EXPECT_TRUE(prefs.Save());
    }
    Preferences prefs(file);
    EXPECT_EQ(prefs.Status().outcome, Preferences::OpenOutcome::Opened);
    EXPECT_EQ(prefs.GetInt("FPS"), 60);
    EXPECT_EQ(prefs.GetInt("Negative"), -2147483647 - 1);
    EXPECT_EQ(prefs.GetString("selected_locale"), "zh-Hans");
    EXPECT_TRUE(prefs.HasKey("Empty"));
    EXPECT_EQ(prefs.GetString("Empty", "fallback"), "");
    EXPECT_EQ(prefs.GetString("Unicode"), "玩家\n\"quoted\"");
    // A key of the other kind reads as absent for that kind.
    EXPECT_EQ(prefs.GetInt("selected_locale", 7), 7);
    EXPECT_EQ(prefs.GetString("FPS", "none"), "none");
    EXPECT_EQ(prefs.GetInt("Missing", 42), 42);
    EXPECT_FALSE(prefs.HasKey("Missing"));
}

TEST(PreferencesTest, DeletesReachTheFileOnlyAtSave) {
    TempFolder folder;
    const auto file = folder / "prefs.db";
    {
        Preferences prefs(file);
        prefs.SetInt("A", 1);
        prefs.SetInt("B", 2);
        prefs.SetInt("C", 3);
        ASSERT_TRUE(prefs.Flush());
        prefs.DeleteKey("A");
        EXPECT_FALSE(prefs.HasKey("A"));
        EXPECT_TRUE(prefs.HasPendingChanges());
        {
            Preferences other(file);
            EXPECT_TRUE(other.HasKey("A"));
        }
        ASSERT_TRUE(prefs.Save());
    }
    {
        Preferences prefs(file);
        EXPECT_FALSE(prefs.HasKey("A"));
        EXPECT_EQ(prefs.GetInt("B"), 2);
        prefs.DeleteAll();
        prefs.SetInt("D", 4);  // written after the delete-all, so it stays
        ASSERT_TRUE(prefs.Save());
    }
    Preferences prefs(file);
    EXPECT_FALSE(prefs.HasKey("B"));
    EXPECT_FALSE(prefs.HasKey("C"));
    EXPECT_EQ(prefs.GetInt("D"), 4);
}

TEST(PreferencesTest, DestructorSavesPendingChanges) {
    TempFolder folder;
    const auto file = folder / "prefs.db";
    { Preferences(file).SetString("SaveData", "ABCD"); }
    EXPECT_EQ(Preferences(file).GetString("SaveData"), "ABCD");
}

TEST(PreferencesTest, AFailedSaveWritesNoneOfItsKeysAndKeepsThemPending) {
    const std::thread::id mainThread = std::this_thread::get_id();
    TempFolder folder;
    const auto file = folder / "prefs.db";
    {
        Preferences prefs(file);
        prefs.SetString("SaveData", "old");
        prefs.SetString("SimpleInfo", "100");
        ASSERT_TRUE(prefs.Save());
    }
    // A trigger makes the write of the last key fail after the first ones went in.
    RunSql(file,
           "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'UserID' "
           "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    LogCapture log;
    {
        Preferences prefs(file);
        prefs.SetString("SaveData", "new");
        prefs.SetString("SimpleInfo", "200");
        prefs.SetString("UserID", "u1");
        std::vector<std::string> reasons;
        prefs.OnWriteFailed.Add([&](const std::string& reason) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            reasons.push_back(reason);
        });
        EXPECT_TRUE(prefs.Save()) << "handed to the writer";
        EXPECT_FALSE(prefs.Flush());
        EXPECT_FALSE(log.Contains(LogLevel::Error, "nothing of this save was written"))
            << "a failure is told on the main thread, when delivered";
        EXPECT_EQ(prefs.DeliverWriteResults(), 1);
        EXPECT_EQ(prefs.DeliverWriteResults(), 0);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "nothing of this save was written"));
        ASSERT_EQ(reasons.size(), 1u);
        EXPECT_NE(reasons[0].find("refused"), std::string::npos) << reasons[0];
        EXPECT_TRUE(prefs.HasPendingChanges());
        EXPECT_EQ(prefs.GetString("SaveData"), "new");

        {
            Preferences reader(file);
            EXPECT_EQ(reader.GetString("SaveData"), "old");
            EXPECT_EQ(reader.GetString("SimpleInfo"), "100");
            EXPECT_FALSE(reader.HasKey("UserID"));
        }
        // The failed keys go again under the next save's.
        RunSql(file, "DROP TRIGGER refuse;");
        prefs.SetInt("Volume", 3);
        EXPECT_TRUE(prefs.Flush());
        EXPECT_FALSE(prefs.HasPendingChanges());
        EXPECT_EQ(prefs.DeliverWriteResults(), 0);
    }
    Preferences reader(file);
    EXPECT_EQ(reader.GetString("SaveData"), "new");
    EXPECT_EQ(reader.GetString("SimpleInfo"), "200");
    EXPECT_EQ(reader.GetString("UserID"), "u1");
    EXPECT_EQ(reader.GetInt("Volume"), 3);
}

TEST(PreferencesTest, ASaveIsHandedOverAtOnceAndCountedAsItIsHandedOver) {
    TempFolder folder;
    const auto file = folder / "prefs.db";
    Preferences prefs(file);
    const std::uint64_t before = Preferences::CommitCount();
    prefs.SetString("SaveData", "v1");
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(Preferences::CommitCount(), before + 1);
    EXPECT_TRUE(prefs.Save()) << "nothing changed since";
    EXPECT_TRUE(prefs.Flush());
    EXPECT_EQ(Preferences::CommitCount(), before + 1);
    // A read sees what was set and handed over, whatever the writer has done with it.
    prefs.SetString("SaveData", "v2");
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(prefs.GetString("SaveData"), "v2");
    prefs.DeleteKey("SaveData");
    prefs.SetInt("FPS", 30);
    EXPECT_FALSE(prefs.HasKey("SaveData"));
    EXPECT_TRUE(prefs.Flush());
    EXPECT_EQ(Preferences::CommitCount(), before + 3);
    EXPECT_FALSE(prefs.HasPendingChanges());
    Preferences other(file);
    EXPECT_FALSE(other.HasKey("SaveData"));
    EXPECT_EQ(other.GetInt("FPS"), 30);
}

TEST(PreferencesTest, AVanishedFolderFailsTheSaveOnTheMainThreadAndKeepsTheValues) {
    TempFolder folder;
    const auto home = folder / "home";
    Preferences prefs(home / "prefs.db");
    prefs.SetString("SaveData", "before");
    ASSERT_TRUE(prefs.Flush());
    std::filesystem::remove_all(home);

    LogCapture log;
    int failures = 0;
    prefs.OnWriteFailed.Add([&](const std::string&) { ++failures; });
    prefs.SetString("SaveData", "after");
    EXPECT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.Flush());
    EXPECT_EQ(failures, 0) << "nothing is told on the writer's thread";
    EXPECT_EQ(prefs.DeliverWriteResults(), 1);
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "nothing of this save was written"));
    EXPECT_TRUE(prefs.HasPendingChanges());
    EXPECT_EQ(prefs.GetString("SaveData"), "after");
    EXPECT_FALSE(std::filesystem::exists(home / "prefs.db")) << "no file is made behind the game";
}

// What the child of the kill test tells its parent: a save handed over, or one on disk.
struct SaveReport {
    char kind;  // 'h' handed over, 'd' flushed to disk
    int save;
};

// The save text of save n: many pages long, and different for every save.
std::string Payload(int save) {
    return std::to_string(save) + ":" +
           std::string(150000 + static_cast<std::size_t>(save % 7) * 4096,
                       static_cast<char>('a' + save % 26));
}

// A child saves without end, the three keys of a save together, flushing every fourth; the
// parent kills it with SIGKILL after a number of saves, while its writer may be anywhere in a
// commit. The file must hold one save whole: one flushed or later, and none not yet made.
TEST(PreferencesTest, AKillAtAnyInstantLeavesOneWholeSaveAndNeverAMix) {
    for (const int killAfter : {1, 2, 3, 5, 8, 13, 21, 34}) {
        SCOPED_TRACE("killed after save " + std::to_string(killAfter));
        TempFolder folder;
        const auto file = folder / "prefs.db";
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(channel[0]);
            auto* prefs = new Preferences(file);  // never closed: the process is killed
            for (int save = 1;; ++save) {
                prefs->SetString("SaveData", Payload(save));
                prefs->SetString("SimpleInfo", std::to_string(save));
                prefs->SetString("UserID", "user-" + std::to_string(save));
                SaveReport report{'h', save};
                if (!prefs->Save()) {
                    _exit(1);
                }
                if (save % 4 == 0) {
                    if (!prefs->Flush()) {
                        _exit(1);
                    }
                    report.kind = 'd';
                }
                if (write(channel[1], &report, sizeof report) != sizeof report) {
                    _exit(1);
                }
            }
        }
        close(channel[1]);
        int handedOver = 0;
        int flushed = 0;
        SaveReport report{};
        auto take = [&] {
            handedOver = report.save;
            if (report.kind == 'd') {
                flushed = report.save;
            }
        };
        while (handedOver < killAfter &&
               read(channel[0], &report, sizeof report) == sizeof report) {
            take();
        }
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped saving by itself";
        while (read(channel[0], &report, sizeof report) == sizeof report) {
            take();
        }
        close(channel[0]);
        ASSERT_GE(handedOver, killAfter);

        Preferences prefs(file);
        EXPECT_EQ(prefs.Status().outcome, Preferences::OpenOutcome::Opened);
        // The child may have handed over one more save than it could tell.
        const int stored =
            prefs.HasKey("SimpleInfo") ? std::stoi(prefs.GetString("SimpleInfo")) : 0;
        EXPECT_GE(stored, flushed);
        EXPECT_LE(stored, handedOver + 1);
        if (stored == 0) {
            EXPECT_FALSE(prefs.HasKey("SaveData"));
            EXPECT_FALSE(prefs.HasKey("UserID"));
        } else {
            EXPECT_TRUE(prefs.GetString("SaveData") == Payload(stored)) << "a mixed save";
            EXPECT_EQ(prefs.GetString("UserID"), "user-" + std::to_string(stored));
        }
    }
}

TEST(PreferencesTest, ACommittedSaveSurvivesTheProcessDyingWithoutClosing) {
    TempFolder folder;
    const auto file = folder / "prefs.db";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto* prefs = new Preferences(file);  // never closed: the process dies holding it
        prefs->SetString("SaveData", std::string(100000, 'x'));
        prefs->SetString("SimpleInfo", "1700000000");
        _exit(prefs->Flush() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    Preferences prefs(file);
    EXPECT_EQ(prefs.Status().outcome, Preferences::OpenOutcome::Opened);
    EXPECT_EQ(prefs.GetString("SaveData").size(), 100000u);
    EXPECT_EQ(prefs.GetString("SimpleInfo"), "1700000000");
}

struct Damage {
    const char* name;
    void (*apply)(const std::filesystem::path& file);
};

void OverwriteWithGarbage(const std::filesystem::path& file) {
    WriteAll(file, std::string(5000, '\x5A'));
}

void BreakTheSchemaPage(const std::filesystem::path& file) {
    // Keep the 100-byte header, scramble the rest of page 1, where the schema lives.
    std::string bytes = ReadAll(file);
    for (std::size_t i = 100; i < 4096 && i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i * 7);
    }
    WriteAll(file, bytes);
}

void BreakADataPage(const std::filesystem::path& file) {
    std::string bytes = ReadAll(file);
    for (std::size_t i = 4096 + 8; i < bytes.size(); i += 3) {
        bytes[i] = static_cast<char>(0xFF);
    }
    WriteAll(file, bytes);
}

TEST(PreferencesTest, ADamagedFileIsMovedAsideAndAFreshStoreStarts) {
    const Damage damages[] = {
        {"garbage", OverwriteWithGarbage},
        {"schema page", BreakTheSchemaPage},
        {"data page", BreakADataPage},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        TempFolder folder;
        const auto file = folder / "prefs.db";
        {
            Preferences prefs(file);
            for (int i = 0; i < 200; ++i) {
                prefs.SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
            }
            ASSERT_TRUE(prefs.Save());
        }
        damage.apply(file);
        const std::string damagedBytes = ReadAll(file);

        LogCapture log;
        Preferences prefs(file);
        ASSERT_EQ(prefs.Status().outcome, Preferences::OpenOutcome::RecoveredFromDamage)
            << prefs.Status().message;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "damaged"));
        const auto aside = prefs.Status().movedAsideTo;
        ASSERT_TRUE(std::filesystem::exists(aside));
        EXPECT_EQ(ReadAll(aside), damagedBytes);
        EXPECT_FALSE(prefs.HasKey("key1"));

        prefs.SetInt("FPS", 30);
        EXPECT_TRUE(prefs.Flush());
        Preferences reopened(file);
        EXPECT_EQ(reopened.Status().outcome, Preferences::OpenOutcome::Opened);
        EXPECT_EQ(reopened.GetInt("FPS"), 30);
    }
}

TEST(PreferencesTest, AnUnopenableFileKeepsValuesInMemoryAndReportsEverySave) {
    TempFolder folder;
    const auto blocker = folder / "not-a-folder";
    WriteAll(blocker, "x");
    LogCapture log;
    Preferences prefs(blocker / "prefs.db");
    EXPECT_EQ(prefs.Status().outcome, Preferences::OpenOutcome::Failed);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "in memory only"));
    prefs.SetInt("FPS", 60);
    EXPECT_EQ(prefs.GetInt("FPS"), 60);
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(ReadAll(blocker), "x");
}

}  // namespace
}  // namespace Engine
