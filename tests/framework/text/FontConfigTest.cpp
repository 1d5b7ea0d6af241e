// Tests of the font configuration: the font per language, its fallbacks and the label event.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/services/Localization.h"
#include "framework/text/FontConfig.h"
#include "framework/text/LocalizeTextFontEvent.h"

namespace Quarn::Localization {
namespace {

namespace fs = std::filesystem;

// Locales are resolved to fonts, first by direct lookup in a parsed configuration and then through
// a label event that follows the selected locale. This text feeds both the lookup test and the
// event fixture, so changing an entry affects both. It deliberately leaves "de" out of the locales
// and points "ko" at an asset that isn't defined, to reach the fallback paths. Other tests use
// broken texts, a path that doesn't exist and the configuration in the data folder.
const char* kConfig = R"({
  "fontAssets": {
    "Latin": {"regular": "/fonts/latin.ttf", "bold": "/fonts/latin-bold.ttf"},
    "Hans": {"regular": "/fonts/hans.ttf", "fallback": "/fonts/latin.ttf"},
    "Hant": {"regular": "/fonts/hant.ttf"}
  },
  "fontSettingList": [
    {"fontAsset": "Latin", "characterFile": ["localization/en.json", "localization/de.json"]},
    {"fontAsset": "Hans", "characterFile": ["localization/zh.json"]}
  ],
  "LocalizedTextFont": {
    "fallbackLocale": "en",
    "locales": {"en": "Latin", "zh": "Hans", "zh-TW": "Hant", "ko": "Missing"}
  }
})";

// Without the environment variable the path is relative, so the test then depends on the directory
// it is started from.
fs::path DataFolder() {
    const char* folder = std::getenv("QUARN_DATA_DIR");
    return folder != nullptr ? fs::path(folder) : fs::path("data");
}

TEST(FontConfigTest, EachLanguageGetsItsOwnFontOrTheFallbackLocales) {
    // The capture is created before parsing so that it sees errors from both the parse and the
    // lookups below.
    Engine::LogCapture log;
    const FontConfig config = FontConfig::Parse(kConfig, "fonts.json");
    const struct {
        const char* locale;
        const char* font;
    } cases[] = {
        {"en", "Latin"},   {"zh", "Hans"},
        {"zh-TW", "Hant"},                   // the locale's own entry before its language's
        {"zh-CN", "Hans"},                   // the language's entry
        {"zh_SG", "Hans"}, {"de", "Latin"},  // not listed: the fallback locale's font
        {"ko", "Latin"},                     // listed with a font that does not exist
        {"", "Latin"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(config.FontFor(c.locale).name, c.font) << c.locale;
    }
    // One error for the whole run: unlisted locales such as "de" and the empty string fall back
    // without one, and only "ko" with its undefined asset is reported.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1) << "the missing font asset is reported";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "'ko'"));

    const FontAsset& hans = config.FontFor("zh");
    EXPECT_EQ(hans.paths.regular, "/fonts/hans.ttf");
    EXPECT_EQ(hans.paths.bold, "/fonts/hans.ttf") << "no bold face: the regular one";
    EXPECT_EQ(hans.paths.fallback, "/fonts/latin.ttf");
    // "Hant" names no fallback file, so it takes the engine's default path, while a missing bold
    // face is filled from the asset's own regular one.
    EXPECT_EQ(config.FontFor("zh-TW").paths.fallback, Engine::FontLibrary::Paths{}.fallback);
    ASSERT_EQ(config.fontSettingList.size(), 2u);
    EXPECT_EQ(config.fontSettingList[1].fontAsset, "Hans");
    EXPECT_EQ(config.fontSettingList[0].characterFile,
              (std::vector<std::string>{"localization/en.json", "localization/de.json"}));
}

TEST(FontConfigTest, BadDataFallsBackToTheEnginesFonts) {
    const Engine::FontLibrary::Paths engine;
    // Each text breaks at a different depth: the syntax, the root type, the asset map, the locale
    // section and a single asset entry. None may throw or leave a lookup without usable paths.
    const char* texts[] = {
        "not json",
        "[1]",
        R"({"fontAssets": 3, "LocalizedTextFont": {"locales": {"en": "Latin"}}})",
        R"({"fontAssets": {"Latin": {"regular": "/l.ttf"}}, "LocalizedTextFont": "Latin"})",
        R"({"fontAssets": {"Latin": 5}, "LocalizedTextFont": {"locales": {"en": "Latin"}}})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // A new capture for each text makes every one of them log its own error, so an earlier
        // text's error can't satisfy the check.
        Engine::LogCapture log;
        const FontConfig config = FontConfig::Parse(text, "fonts.json");
        EXPECT_GE(log.Count(Engine::LogLevel::Error), 1);
        for (const char* locale : {"en", "zh", "fr"}) {
            EXPECT_EQ(config.FontFor(locale).paths.regular, engine.regular) << locale;
            EXPECT_EQ(config.FontFor(locale).paths.fallback, engine.fallback) << locale;
        }
    }
    Engine::LogCapture log;
    const FontConfig missing = FontConfig::Load("/nonexistent/font_config.json");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "cannot be opened"));
    EXPECT_EQ(missing.FontFor("en").paths.regular, engine.regular);
}

TEST(FontConfigTest, TheAuthoredConfigurationGivesCjkLanguagesTheirFont) {
    Engine::LogCapture log;
    const FontConfig config = FontConfig::Load(DataFolder() / "config" / "font_config.json");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(config.FontFor("en").name, "DejaVuSans");
    EXPECT_EQ(config.FontFor("fr").name, "DejaVuSans");
    for (const char* locale : {"zh", "zh-TW", "ja", "ko"}) {
        EXPECT_EQ(config.FontFor(locale).name, "DroidSansFallback") << locale;
    }
    // Ties the settings to the rest of the data: each one must name a defined asset, and each
    // character file must exist under the data folder.
    for (const FontSetting& setting : config.fontSettingList) {
        EXPECT_NE(config.FindAsset(setting.fontAsset), nullptr) << setting.fontAsset;
        for (const std::string& file : setting.characterFile) {
            EXPECT_TRUE(fs::exists(DataFolder() / file)) << file;
        }
    }
}

class LocalizeTextFontEventTest : public ::testing::Test {
protected:
    // The process id in the folder name keeps test processes that run at the same time from
    // sharing or deleting each other's files. The driver is built from the world, so the world has
    // to stay declared before it.
    LocalizeTextFontEventTest()
        : folder_(fs::temp_directory_path() / ("quarn-fonts-" + std::to_string(::getpid()))),
          driver_(world_),
          config_(FontConfig::Parse(kConfig, "fonts.json")) {
        fs::create_directories(folder_);
        // The string tables can be empty because these tests look only at fonts. The three codes
        // are the locales that the tests select.
        for (const char* code : {"en", "zh", "de"}) {
            std::ofstream(folder_ / (std::string(code) + ".json")) << R"({"Default": {}})";
        }
        // The service is held in an optional so that it can be constructed here, after its files
        // have been written.
        localization_.emplace(folder_);
        localization_->Initialize("en");
    }
    ~LocalizeTextFontEventTest() override {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // Keeps every font received, in order, so tests can check how often the event fired as well as
    // the last font.
    struct Label {
        std::vector<std::string> fonts;
        void OnFont(const FontAsset& font) { fonts.push_back(font.name); }
    };

    // Sets up the event fully before any frame runs, so the first frame already finds the
    // configuration and the listener. The service may be null. The returned reference is to a
    // component of an object in the world.
    LocalizeTextFontEvent& Place(Engine::Localization* service) {
        auto& event = world_.CreateObject("Title").AddComponent<LocalizeTextFontEvent>();
        event.localization = service;
        event.LocalizedTextFont = &config_;
        event.OnUpdateAsset.Add(&label_, &Label::OnFont);
        return event;
    }

    fs::path folder_;
    Engine::World world_;
    Engine::HeadlessDriver driver_;
    std::optional<Engine::Localization> localization_;
    FontConfig config_;
    Label label_;
};

TEST_F(LocalizeTextFontEventTest, TheLabelGetsTheFontOfEachSelectedLocale) {
    LocalizeTextFontEvent& event = Place(&*localization_);
    driver_.RunFrames(1);
    EXPECT_EQ(label_.fonts, std::vector<std::string>{"Latin"});

    ASSERT_TRUE(localization_->SetSelectedLocale("zh"));
    ASSERT_TRUE(localization_->SetSelectedLocale("de"));
    // Each switch reaches the label at once, with no frame in between. "de" has no entry, so it
    // comes back to "Latin" through the fallback locale "en".
    EXPECT_EQ(label_.fonts, (std::vector<std::string>{"Latin", "Hans", "Latin"}));
    ASSERT_NE(event.Current(), nullptr);
    EXPECT_EQ(event.Current()->name, "Latin");

    // A disabled label no longer follows the locale, and catches up when enabled again.
    event.GetSceneObject().SetActive(false);
    ASSERT_TRUE(localization_->SetSelectedLocale("zh"));
    // The count stays at three while the object is inactive. Activating it delivers "Hans" as the
    // fourth entry, which is why four is also the final count after the object is destroyed.
    EXPECT_EQ(label_.fonts.size(), 3u);
    event.GetSceneObject().SetActive(true);
    EXPECT_EQ(label_.fonts.back(), "Hans");

    event.GetSceneObject().Destroy();
    // A frame runs after Destroy and before the next switch, so the check covers the state once
    // the world has processed the removal.
    driver_.RunFrames(1);
    ASSERT_TRUE(localization_->SetSelectedLocale("en"));
    EXPECT_EQ(label_.fonts.size(), 4u) << "a destroyed label hears nothing";
}

TEST_F(LocalizeTextFontEventTest, WithoutAServiceTheFallbackLocalesFontIsUsed) {
    Place(nullptr);
    driver_.RunFrames(1);
    // With no service there is no selected locale, so "en" from the configuration decides, and its
    // entry is "Latin".
    EXPECT_EQ(label_.fonts, std::vector<std::string>{"Latin"});
}

}  // namespace
}  // namespace Quarn::Localization
