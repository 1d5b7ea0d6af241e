#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetKey.h"

namespace Engine {
namespace {

struct KeyCase {
    std::string key;
    bool valid;
};

// Every key below was refused by at least one of the checks the loaders used to keep for
// themselves (tables, sprites, sounds, state machines); one rule now refuses all of them.
const KeyCase kKeyCases[] = {
    {"tables/area_table", true},
    {"icons/gold-1", true},
    {"music/ingameBGM_Normal", true},
    {"demo_bobber", true},
    {"with space/and.dots", true},
    {"..hidden", true},  // a part that merely starts with dots stays inside
    {"", false},
    {"/etc/passwd", false},
    {"trailing/", false},
    {"a//b", false},
    {".", false},
    {"..", false},
    {"./a", false},
    {"a/.", false},
    {"../secret", false},
    {"a/../../b", false},
    {"a\\b", false},
    {"..\\secret", false},
    {"C:/Windows/win.ini", false},
    {"C:secret", false},
    {"clip:stream", false},
    {std::string("a\0b", 3), false},
    {"tab\there", false},
    {"line\nbreak", false},
    {"\xc3\xa9t\xc3\xa9", false},  // not ASCII
    {"a*b", false},
    {"a?b", false},
    {"~/.ssh/id", false},
    {"%2e%2e/x", false},
    {std::string(AssetKey::kMaxLength, 'a'), true},
    {std::string(AssetKey::kMaxLength + 1, 'a'), false},
};

TEST(AssetKeyTest, AcceptsOnlyRelativeKeysThatStayInsideTheirFolder) {
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE("key \"" + c.key + "\"");
        EXPECT_EQ(AssetKey::IsValid(c.key), c.valid);
    }
}

TEST(AssetKeyTest, ResolvesAValidKeyUnderTheRootAndNothingElse) {
    const std::filesystem::path root = "/data";
    EXPECT_EQ(AssetKey::Resolve(root, "tables/area_table"),
              std::filesystem::path("/data/tables/area_table.json"));
    EXPECT_EQ(AssetKey::Resolve(root, "icons/gold", ".png"),
              std::filesystem::path("/data/icons/gold.png"));
    for (const KeyCase& c : kKeyCases) {
        if (!c.valid) {
            SCOPED_TRACE("key \"" + c.key + "\"");
            EXPECT_EQ(AssetKey::Resolve(root, c.key), std::nullopt);
        }
    }
}

}  // namespace
}  // namespace Engine
