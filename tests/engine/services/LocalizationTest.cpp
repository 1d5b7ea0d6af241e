// Tests of LocaleStrings and Localization over real locale files in a temp folder.
#include <gtest/gtest.h>

#include <fstream>

#include "TempFolder.h"
#include "engine/core/LogCapture.h"
#include "engine/services/Localization.h"

namespace Engine {
namespace {

void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Write(folder_ / "en.json",
              R"({"Default": {"Common_Retry": "Retry", "Only_En": "English only"},
                  "Items": {"Currency_Gold": "Gold"}})");
        Write(folder_ / "zh-Hans.json", R"({"Default": {"Common_Retry": "重试"}})");
        Write(folder_ / "fr.json", R"({"Default": {"Common_Retry": "Réessayer",)");  // broken
        Write(folder_ / "notes.txt", "not a locale");
    }

    Testing::TempFolder folder_;
};

TEST_F(LocalizationTest, ListsLocalesAndLooksUpTablesWithFallback) {
    Localization localization(folder_.Path());
    EXPECT_FALSE(localization.IsReady());
    LogCapture log;
    ASSERT_TRUE(localization.Initialize("zh-Hans"));
    EXPECT_TRUE(localization.IsReady());
    EXPECT_TRUE(localization.WhenReady().IsDone());

    const std::vector<LocaleInfo> expected = {
        {"en", "English"}, {"fr", "Français"}, {"zh-Hans", "简体中文"}};
    EXPECT_EQ(localization.Locales(), expected);
    EXPECT_EQ(localization.SelectedLocale(), "zh-Hans");

    EXPECT_EQ(localization.Find("Common_Retry").value(), "重试");
    EXPECT_EQ(localization.Find("Only_En").value(), "English only");  // from the fallback
    EXPECT_EQ(localization.Find("Currency_Gold", "Items").value(), "Gold");
    EXPECT_FALSE(localization.Find("Missing_Key").has_value());
    EXPECT_FALSE(localization.Find("Common_Retry", "NoSuchTable").has_value());

    localization.SetFallbackLocale("");
    EXPECT_FALSE(localization.Find("Only_En").has_value());
}

TEST_F(LocalizationTest, FragmentsBesideTheMainFileAreMergedAndABrokenOneCostsOnlyItself) {
    std::filesystem::create_directory(folder_.Path() / "en");
    Write(folder_.Path() / "en" / "b_run.json",
          R"({"Default": {"Run_Title": "Run", "Common_Retry": "Again"},
              "Skills": {"Arrow": "Arrow"}})");
    Write(folder_.Path() / "en" / "a_lobby.json", R"({"Default": {"Lobby_Title": "Lobby"}})");
    Write(folder_.Path() / "en" / "c_broken.json", R"({"Default": )");
    Localization localization(folder_.Path());
    LogCapture log;
    ASSERT_TRUE(localization.Initialize("en"));

    EXPECT_EQ(localization.Find("Lobby_Title").value(), "Lobby");
    EXPECT_EQ(localization.Find("Run_Title").value(), "Run");
    EXPECT_EQ(localization.Find("Arrow", "Skills").value(), "Arrow");
    EXPECT_EQ(localization.Find("Common_Retry").value(), "Retry");  // the main file wins
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Common_Retry"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "c_broken.json"));
    EXPECT_EQ(localization.Locales().size(), 3u);  // a fragment folder is not a locale
}

TEST_F(LocalizationTest, ChangingTheLocaleRaisesTheEventOnlyWhenItLoads) {
    Localization localization(folder_.Path());
    ASSERT_TRUE(localization.Initialize());
    EXPECT_EQ(localization.SelectedLocale(), "en");
    std::vector<std::string> changes;
    localization.LocaleChanged.Add([&](const std::string& code) { changes.push_back(code); });

    LogCapture log;
    EXPECT_TRUE(localization.SetSelectedLocale("zh-Hans"));
    EXPECT_TRUE(localization.SetSelectedLocale("zh-Hans"));  // unchanged: no second event
    EXPECT_FALSE(localization.SetSelectedLocale("fr"));      // broken file
    EXPECT_TRUE(log.Contains(LogLevel::Error, "fr"));
    EXPECT_FALSE(localization.SetSelectedLocale("de"));  // not offered
    EXPECT_EQ(localization.SelectedLocale(), "zh-Hans");
    EXPECT_EQ(localization.Find("Common_Retry").value(), "重试");
    EXPECT_EQ(changes, std::vector<std::string>{"zh-Hans"});
}

TEST_F(LocalizationTest, ABrokenPreferredLocaleFallsBackAndReadinessStillCompletes) {
    Localization localization(folder_.Path());
    Task<void> ready = localization.WhenReady();
    EXPECT_FALSE(ready.IsDone());
    LogCapture log;
    EXPECT_TRUE(localization.Initialize("fr"));
    EXPECT_TRUE(ready.IsDone());
    EXPECT_EQ(localization.SelectedLocale(), "en");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "fr.json"));
}

TEST_F(LocalizationTest, NoUsableLocaleReportsFailureButBecomesReady) {
    Testing::TempFolder empty;
    Localization localization(empty.Path());
    LogCapture log;
    EXPECT_FALSE(localization.Initialize("en"));
    EXPECT_TRUE(localization.IsReady());
    EXPECT_FALSE(localization.Find("Common_Retry").has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no locale files"));
}

TEST(LocaleStringsTest, BadShapesAreRefusedOrSkipped) {
    std::string error;
    for (const char* text : {"", "[1, 2]", "\"text\"", "{\"Default\": {\"a\": }"}) {
        EXPECT_FALSE(LocaleStrings::Parse(text, "x.json", &error).has_value()) << text;
        EXPECT_NE(error.find("x.json"), std::string::npos) << error;
    }
    std::vector<std::string> warnings;
    const auto strings = LocaleStrings::Parse(
        R"({"Default": {"a": "A", "n": 5, "o": {}}, "Broken": [1], "Other": {"b": "B"}})", "y.json",
        &error, &warnings);
    ASSERT_TRUE(strings.has_value());
    EXPECT_EQ(*strings->Find("Default", "a"), "A");
    EXPECT_EQ(strings->Find("Default", "n"), nullptr);
    EXPECT_FALSE(strings->HasTable("Broken"));
    EXPECT_EQ(*strings->Find("Other", "b"), "B");
    EXPECT_EQ(strings->EntryCount(), 2u);
    EXPECT_EQ(warnings.size(), 3u);
}

}  // namespace
}  // namespace Engine
