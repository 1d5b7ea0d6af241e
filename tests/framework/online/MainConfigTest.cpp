// The remote configuration's overlays: top level, the platform block and the version blocks.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/LogCapture.h"
#include "framework/online/GiftConfig.h"
#include "framework/online/MainConfig.h"

namespace Quarn::Network {
namespace {

// Checks how a JSON text and an app version become a MainConfig: defaults first, then the
// top-level keys, then the platform and version blocks that fit, with later values replacing
// earlier ones. The work happens in the constructor and the tests read the getters, so no server
// or fixture is needed. Malformed text makes the constructor throw, while an address that is not
// accepted only leaves its own field empty and logs an error. GiftConfig, at the end, is checked
// in the same way.
TEST(MainConfigTest, TopLevelKeysReplaceDefaultsAndOthersStay) {
    const MainConfig config(
        R"({"server_url":"http://s","nginx_token":"tok","switch_off":["iap"],"delay_enable_iap":40,
            "unknown_key":5})",
        "1.2.0");
    EXPECT_EQ(config.server_url(), "http://s");
    EXPECT_EQ(config.nginx_token(), "tok");
    EXPECT_EQ(config.switch_off(), std::vector<std::string>{"iap"});
    EXPECT_EQ(config.delay_enable_iap(), 40);
    // Keys absent from the text keep their defaults: these two flags are on and unlock_all is off.
    EXPECT_TRUE(config.ad_enable());
    EXPECT_TRUE(config.review_enable());
    EXPECT_FALSE(config.unlock_all());
    // An optional without a value tells "not configured" apart from a configured value.
    EXPECT_FALSE(config.gift_url().has_value());
    EXPECT_FALSE(config.hide_iap().has_value());
    EXPECT_TRUE(config.banned_nickname_id().empty());
}

// The number is pasted in as raw JSON, so "2" gives {"ad_enable":2,"unlock_all":2}. The two flags
// have opposite defaults, on and off, so a value that was skipped instead of read would show in
// one of them whichever result is expected.
TEST(MainConfigTest, OnlyTheIntegerOneIsTrue) {
    for (const auto& [text, expected] : std::vector<std::pair<std::string, bool>>{
             {"1", true}, {"0", false}, {"2", false}, {"-1", false}}) {
        const MainConfig config(R"({"ad_enable":)" + text + R"(,"unlock_all":)" + text + "}",
                                "1.0");
        EXPECT_EQ(config.ad_enable(), expected) << text;
        EXPECT_EQ(config.unlock_all(), expected) << text;
    }
}

// A null serverUrl means the address is not checked in that case. adEnable is compared in every
// case, so the rows that don't set it expect the default, true.
struct OverlayCase {
    const char* name;
    const char* file;
    const char* appVersion;
    const char* serverUrl;
    bool adEnable;
};

// Versions compare by number: 1.2.0 lies below 1.10 because 2 is less than 10, though as text it
// would sort after it. A missing part counts as zero, so block "1.2" is an exact match for 1.2.0.
// The row with two fitting blocks also needs the file's key order: sorted keys would put "1"
// before "1.2" and "first" would win.
const OverlayCase kOverlays[] = {
    {"android block overrides the top level",
     R"({"server_url":"top","ad_enable":1,"Android":{"ad_enable":0}})", "1.2.0", "top", false},
    {"a fitting version block after the android block wins",
     R"({"ad_enable":1,"Android":{"ad_enable":0},"1.2":{"version_type":"specified_only","ad_enable":1}})",
     "1.2.0", nullptr, true},
    {"1.10 and below fits 1.2.0",
     R"({"server_url":"top","1.10":{"version_type":"specified_and_below","server_url":"v110"}})",
     "1.2.0", "v110", true},
    {"1.3 and above does not fit 1.2.0",
     R"({"server_url":"top","1.3":{"version_type":"specified_and_above","server_url":"v13"}})",
     "1.2.0", "top", true},
    {"two fitting blocks: the later in the file wins",
     R"({"1.2":{"server_url":"first"},"1":{"version_type":"specified_and_above","server_url":"second"}})",
     "1.2.0", "second", true},
    {"a block without version_type fits only that exact version",
     R"({"server_url":"top","1.2.1":{"server_url":"exact"}})", "1.2.0", "top", true},
    {"an unknown version_type counts as exact",
     R"({"server_url":"top","1.2":{"version_type":"any","server_url":"exact"}})", "1.2.0", "exact",
     true},
    {"blocks nest inside the android block",
     R"({"Android":{"server_url":"android","1.2.0":{"server_url":"nested"}}})", "1.2", "nested",
     true},
};

TEST(MainConfigTest, BlocksApplyInOrderAndLaterWins) {
    for (const OverlayCase& overlay : kOverlays) {
        SCOPED_TRACE(overlay.name);
        const MainConfig config(overlay.file, overlay.appVersion);
        if (overlay.serverUrl != nullptr) {
            EXPECT_EQ(config.server_url(), overlay.serverUrl);
        }
        EXPECT_EQ(config.ad_enable(), overlay.adEnable);
    }
}

// Block "1.0" fits the app version, so its list and map take the place of the top-level ones.
// Currency_FlagStone disappears although the block never mentions it; a merge would have kept it
// at 6.
TEST(MainConfigTest, ListsAndThresholdsAreReplacedNotMerged) {
    const MainConfig config(
        R"({"switch_off":["a","b"],"anit_cheat_threshold":{"Currency_Gem":5,"Currency_FlagStone":6},
            "1.0":{"switch_off":["c"],"anit_cheat_threshold":{"Currency_Gem":7}}})",
        "1.0");
    EXPECT_EQ(config.switch_off(), std::vector<std::string>{"c"});
    EXPECT_EQ(config.anit_cheat_threshold(),
              (std::map<std::string, std::int32_t>{{"Currency_Gem", 7}}));
}

// The result is the sign of the first part that differs: 1.10 against 1.9 compares 10 with 9 and
// gives 1. A version is numbers parted by dots, so "7" counts, while an empty last part or a
// leading letter does not.
TEST(MainConfigTest, VersionComparisonIsNumericPerPart) {
    EXPECT_EQ(MainConfig::VersionCompare("1.2", "1.2.0"), 0);
    EXPECT_EQ(MainConfig::VersionCompare("1.10", "1.9"), 1);
    EXPECT_EQ(MainConfig::VersionCompare("1.2.0", "1.3"), -1);
    EXPECT_TRUE(MainConfig::IsVersion("1.2.3"));
    EXPECT_TRUE(MainConfig::IsVersion("7"));
    EXPECT_FALSE(MainConfig::IsVersion("1.2."));
    EXPECT_FALSE(MainConfig::IsVersion("Android"));
    EXPECT_FALSE(MainConfig::IsVersion("v1.2"));
}

// Each text breaks a different expectation: JSON syntax, an object at the root, an object as
// platform block, an object as version block, a number, and a map. Any exception type passes.
TEST(MainConfigTest, MalformedFilesAreRefusedWhole) {
    const char* malformed[] = {
        "not json",
        "[1,2]",
        R"({"Android":5})",
        R"({"1.0":"x"})",
        R"({"delay_enable_iap":"many"})",
        R"({"anit_cheat_threshold":[1]})",
    };
    for (const char* text : malformed) {
        SCOPED_TRACE(text);
        EXPECT_ANY_THROW(MainConfig(text, "1.0"));
    }
}

TEST(MainConfigTest, AddressesTheGameSendsToAreHttpOrHttpsOnly) {
    // The capture has to exist before the config is built, because the errors are logged during
    // construction.
    Engine::LogCapture log;
    const MainConfig config(R"({"server_url":"file:///etc","gift_url":"file:///etc/passwd",
                                "maintenance_url":"https://user:pw@example.com/m.json"})",
                            "1.0");
    EXPECT_FALSE(config.server_url().has_value());
    EXPECT_FALSE(config.gift_url().has_value());
    EXPECT_FALSE(config.maintenance_url().has_value());
    // One error for each address turned down: two with the file scheme, and one that is https but
    // carries a user name and password.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 3);
    const MainConfig kept(R"({"server_url":"http://127.0.0.1:8080","gift_url":"https://g/x.json"})",
                          "1.0");
    EXPECT_EQ(kept.server_url(), "http://127.0.0.1:8080");
    EXPECT_EQ(kept.gift_url(), "https://g/x.json");
}

// The nesting sits in a plain value, in the platform block and in a gift's id, so each of those
// paths meets it. Code that calls itself once per level could run out of stack at 100000 levels
// and end the whole test process instead of throwing.
TEST(MainConfigTest, ADeepOrHugeFileIsRefusedWithoutRecursion) {
    const std::string deep =
        R"({"min_version":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    const std::string deepGift = R"({"gift":[{"gift_id":)" + std::string(100000, '[') +
                                 std::string(100000, ']') + R"(,"rewards":{}}]})";
    const std::string android =
        R"({"Android":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_ANY_THROW(MainConfig(deep, "1.0"));
    EXPECT_ANY_THROW(MainConfig(android, "1.0"));
    EXPECT_ANY_THROW(GiftConfig{deepGift});
    // Ten thousand levels within a reader's size: refused, not printed.
    Engine::LogCapture log;
    const std::string tenThousand =
        R"({"min_version":)" + std::string(10000, '[') + std::string(10000, ']') + "}";
    EXPECT_ANY_THROW(MainConfig(tenThousand, "1.0"));
    // The text is over 20000 characters long, so a log message that quoted it in full would break
    // this limit.
    for (const auto& entry : log.Entries()) {
        EXPECT_LT(entry.message.size(), 1000u);
    }
}

TEST(GiftConfigTest, ReadsGiftsInFileOrder) {
    const GiftConfig gifts(
        R"({"gift":[{"gift_id":"g1","player_ids":["av8d"],"rewards":{"Currency_Gem":50},"msg":"Hi"},
                    {"gift_id":"g2","rewards":{}}]})");
    // ASSERT stops the test here, since the lines below index both entries.
    ASSERT_EQ(gifts.gifts.size(), 2u);
    EXPECT_EQ(gifts.gifts[0].gift_id, "g1");
    EXPECT_EQ(gifts.gifts[0].player_ids, std::vector<std::string>{"av8d"});
    EXPECT_EQ(gifts.gifts[0].rewards.at("Currency_Gem"), 50);
    EXPECT_EQ(gifts.gifts[0].msg, "Hi");
    // A gift without player_ids is accepted with an empty list, and a file without a gift key
    // holds no gifts.
    EXPECT_TRUE(gifts.gifts[1].player_ids.empty());
    EXPECT_TRUE(GiftConfig("{}").gifts.empty());
}

// rewards has to be present even when there is nothing in it: the empty object of "g2" above is
// accepted, a missing key throws. One bad entry fails the whole file.
TEST(GiftConfigTest, AGiftThatIsNoObjectOrLacksRewardsMakesTheFileUnreadable) {
    EXPECT_ANY_THROW(GiftConfig(R"({"gift":[1]})"));
    EXPECT_ANY_THROW(GiftConfig(R"({"gift":[{"gift_id":"g"}]})"));
}

}  // namespace
}  // namespace Quarn::Network
