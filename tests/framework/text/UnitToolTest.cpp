// Tests of UnitTool.ToQty and QuarnLocalization.Get.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/services/Localization.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/text/UnitTool.h"

namespace {

using Quarn::Utility::UnitTool;

// Numbers are shortened to at most one decimal and a unit suffix, and text keys are looked up
// through a service registered globally. The quantity overloads for integers and floats must agree
// with the double one. The lookup returns the key itself when there is no service or no entry.
TEST(UnitToolTest, ShortQuantities) {
    struct Case {
        double value;
        const char* expected;
    };
    // The unit is chosen before rounding: 999960 / 1000 is 999.96, which rounds to 1000 and stays
    // "1000k" instead of becoming "1m". At the top, 1e27 / 1e24 gives "1000y".
    const Case cases[] = {
        {999, "999"},      {1000, "1k"},     {1500, "1.5k"}, {1234567, "1.2m"},
        {2.5e9, "2.5b"},   {12.345, "12.3"}, {0, "0"},       {-2500, "-2.5k"},
        {999960, "1000k"}, {1e27, "1000y"},  {1e12, "1t"},   {0.05, "0.1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnitTool::ToQty(c.value), c.expected) << c.value;
    }
    EXPECT_EQ(UnitTool::ToQty(std::int32_t{1500}), UnitTool::ToQty(1500.0));
    EXPECT_EQ(UnitTool::ToQty(std::int64_t{-1234567}), "-1.2m");
    EXPECT_EQ(UnitTool::ToQty(1500.0f), "1.5k");
}

TEST(QuarnLocalizationTest, MissingKeysShowThemselves) {
    using Quarn::Localization::QuarnLocalization;
    // The service is static state shared by all tests in the process, so it is cleared first to
    // get a known start.
    QuarnLocalization::SetService(nullptr);
    EXPECT_EQ(QuarnLocalization::Get("Common_Retry"), "Common_Retry");

    auto folder = std::filesystem::temp_directory_path() /
                  ("quarn_localization_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // service reads it.
    std::ofstream(folder / "en.json")
        << R"({"Default":{"Common_Retry":"Retry"},"Other":{"X":"y"}})";
    Engine::Localization service(folder);
    ASSERT_TRUE(service.Initialize("en"));
    QuarnLocalization::SetService(&service);
    EXPECT_EQ(QuarnLocalization::Get("Common_Retry"), "Retry");
    EXPECT_EQ(QuarnLocalization::Get("X"), "X") << "only the Default table is asked";
    EXPECT_EQ(QuarnLocalization::Get("Missing_Key"), "Missing_Key");
    // The service is a local object, so the static pointer must be cleared before the test returns
    // or it would dangle.
    QuarnLocalization::SetService(nullptr);
    std::filesystem::remove_all(folder);
}

}  // namespace
