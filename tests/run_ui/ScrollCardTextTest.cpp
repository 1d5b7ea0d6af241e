// A card's description fills in the scroll's value, as the catalogue's description does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/services/Localization.h"
#include "framework/text/QuarnLocalization.h"
#include "run/BuffHelper.h"
#include "run_ui/ScrollTexts.h"
#include "scrolls/BaseGameScroll.h"
#include "scrolls/ScrollData.h"

namespace Quarn::UI {
namespace {

using Localization::QuarnLocalization;

// Writes a one-entry English catalogue to a temporary folder, points the shared localization
// service at it and compares the card's text with one pieced together around BuffHelper's own
// wording for the same key and value.
TEST(ScrollCardTextTest, ACardShowsTheScrollsValueInsteadOfItsPlaceholder) {
    const auto folder = std::filesystem::temp_directory_path() / "quarn_scroll_card_text";
    std::filesystem::create_directories(folder);
    // JSON decodes the doubled backslash to a backslash and the letter n, while the expected text
    // holds a real line break, so the lookup has to convert it. The temporary stream closes at the
    // semicolon, before the service reads.
    std::ofstream(folder / "en.json")
        << R"({"Default": {"Scroll_Reach_Desc": "Arrow range {0}.\\nFar."}})";
    Engine::Localization service(folder);
    ASSERT_TRUE(service.Initialize("en"));
    QuarnLocalization::SetService(&service);

    Game::ScrollData entry;
    entry.Name = "Reach";
    entry.Config = std::make_shared<Game::BaseGameScroll>("ReachScroll");
    entry.Config->keyValueStrTypeRef = "NormalAtk_ExtraDistance";
    entry.Config->keyValueBase = 0.5f;
    const std::string text = GetScrollStrDesc(entry);
    // The service is a local, so the static pointer to it is cleared before it goes out of scope.
    QuarnLocalization::SetService(nullptr);
    std::filesystem::remove_all(folder);

    EXPECT_EQ(text,
              "Arrow range " +
                  Game::BuffHelper::GetBuffStringWithoutName("NormalAtk_ExtraDistance", 0.5f) +
                  ".\nFar.");
}

}  // namespace
}  // namespace Quarn::UI
