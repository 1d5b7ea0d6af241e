/*
 * Runs Color::FromHex over a table of strings and compares the optional results, so a refused
 * string is an expected nullopt. Digits may be in either case, and the leading # may be absent.
 */
#include <gtest/gtest.h>

#include "engine/render/Color.h"

namespace Engine {
namespace {

TEST(ColorTest, ParsesTheThreeHexFormsAndRefusesOthers) {
    struct Case {
        const char* text;
        std::optional<Color> expected;
    } cases[] = {
        {"#F00", Color{1, 0, 0, 1}},
        {"#00ff00", Color{0, 1, 0, 1}},
        {"0000FF80", Color::FromBytes(0, 0, 255, 128)},
        {"#12", std::nullopt},
        {"#GGGGGG", std::nullopt},
        {"#1234567", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Color::FromHex(c.text), c.expected);
    }
}

}  // namespace
}  // namespace Engine
