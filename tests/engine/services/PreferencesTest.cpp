// Tests of Preferences on real SQLite files: persistence, one-transaction saves, damaged files.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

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
        ASSERT_TRUE(prefs.Save());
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
        EXPECT_FALSE(prefs.Save());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "nothing of this save was written"));
        EXPECT_TRUE(prefs.HasPendingChanges());
        EXPECT_EQ(prefs.GetString("SaveData"), "new");

        {
            Preferences reader(file);
            EXPECT_EQ(reader.GetString("SaveData"), "old");
            EXPECT_EQ(reader.GetString("SimpleInfo"), "100");
            EXPECT_FALSE(reader.HasKey("UserID"));
        }
        RunSql(file, "DROP TRIGGER refuse;");
        EXPECT_TRUE(prefs.Save());
    }
    Preferences reader(file);
    EXPECT_EQ(reader.GetString("SaveData"), "new");
    EXPECT_EQ(reader.GetString("SimpleInfo"), "200");
    EXPECT_EQ(reader.GetString("UserID"), "u1");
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
        _exit(prefs->Save() ? 0 : 1);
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
        EXPECT_TRUE(prefs.Save());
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
