// Tests of the Json helpers: parse errors as values, forgiving typed reads, and the data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "engine/core/LogCapture.h"
#include "engine/services/Json.h"
#include "engine/services/PlayerDataFolder.h"

namespace Engine {
namespace {

TEST(JsonTest, ParseFailuresComeBackAsErrors) {
    std::string error;
    EXPECT_TRUE(Json::Parse("[1, 2]", &error).has_value());
    EXPECT_FALSE(Json::ParseObject("[1, 2]", &error).has_value());
    EXPECT_NE(error.find("array"), std::string::npos);
    for (const char* text : {"", "{", "{\"a\": }", "nul", "{\"a\": 1} trailing"}) {
        EXPECT_FALSE(Json::Parse(text, &error).has_value()) << text;
        EXPECT_FALSE(error.empty());
    }
    Testing::TempFolder folder;
    EXPECT_FALSE(Json::LoadObjectFile(folder / "absent.json", &error).has_value());
    EXPECT_NE(error.find("absent.json"), std::string::npos);
}

TEST(JsonTest, TextsTooDeepOrTooLargeAreRefusedBeforeADocumentIsBuilt) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string deepObject =
        "{\"a\":" + std::string(30000, '[') + std::string(30000, ']') + "}";
    const std::string large = "{\"name\":\"" + std::string(Json::kMaxTextBytes, 'x') + "\"}";
    const struct {
        const char* what;
        const std::string& text;
        const char* reason;
    } refused[] = {
        {"100,000 levels", deep, "nests deeper"},
        {"30,000 levels in an object", deepObject, "nests deeper"},
        {"larger than a reader takes", large, "bytes"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(Json::Parse(c.text, &error).has_value());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_LT(error.size(), 200u) << "the error quotes none of the text";
    }
    // At the limit it parses; brackets inside strings are no nesting.
    const std::string atLimit =
        std::string(Json::kMaxDepth, '[') + std::string(Json::kMaxDepth, ']');
    EXPECT_TRUE(Json::Parse(atLimit).has_value());
    const std::string quoted = "{\"a\":\"" + std::string(1000, '[') + "\\\"\"}";
    EXPECT_TRUE(Json::Parse(quoted).has_value());
    // A reader of small replies narrows the bounds.
    EXPECT_FALSE(Json::Parse("[[[1]]]", nullptr, Json::Limits{1024, 2}).has_value());
    EXPECT_FALSE(Json::Parse("[1,2,3,4,5]", nullptr, Json::Limits{4, 8}).has_value());
}

TEST(JsonTest, ExcerptsAreShortAndKeepWholeCharacters) {
    EXPECT_EQ(Json::Excerpt("short"), "short");
    const std::string longText(5000, 'a');
    EXPECT_EQ(Json::Excerpt(longText, 10), "aaaaaaaaaa... (4990 more bytes)");
    // Cutting inside a two-byte character steps back before it.
    EXPECT_EQ(Json::Excerpt("ab\u00E9cd", 3), "ab... (4 more bytes)");
}

TEST(JsonTest, AConsoleLineQuotingAHugeTextIsCut) {
    LogCapture log;
    const std::string reply(50 * 1024 * 1024, 'r');
    Log::Info("reply: {}", reply);
    const std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_LE(entries[0].message.size(), 16u * 1024u + 64u);
    EXPECT_NE(entries[0].message.find("more bytes)"), std::string::npos);
}

TEST(JsonTest, TypedReadsFallBackOnMissingOrMistypedValues) {
    const auto object = Json::ParseObject(R"({
        "int": 42, "whole": 7.0, "half": 2.5, "big": 3000000000, "negative": -5,
        "text": "abc", "flag": true, "one": 1, "list": ["a", 2, "b"], "null": null
    })")
                            .value();
    EXPECT_EQ(Json::Int(object, "int"), 42);
    EXPECT_EQ(Json::Int(object, "whole"), 7);
    EXPECT_EQ(Json::Int(object, "half", -1), -1);
    EXPECT_EQ(Json::Int(object, "big", -1), -1);  // beyond 32 bits
    EXPECT_EQ(Json::Int64(object, "big"), 3000000000);
    EXPECT_EQ(Json::Int(object, "negative"), -5);
    EXPECT_EQ(Json::Int(object, "text", 9), 9);
    EXPECT_EQ(Json::Int(object, "missing", 9), 9);
    EXPECT_DOUBLE_EQ(Json::Double(object, "half"), 2.5);
    EXPECT_FLOAT_EQ(Json::Float(object, "int"), 42.0f);
    EXPECT_EQ(Json::String(object, "text"), "abc");
    EXPECT_EQ(Json::String(object, "int", "fallback"), "fallback");
    EXPECT_EQ(Json::String(object, "null", "fallback"), "fallback");
    EXPECT_TRUE(Json::Bool(object, "flag"));
    EXPECT_FALSE(Json::Bool(object, "one"));  // an integer is not a flag here
    EXPECT_EQ(Json::StringList(object, "list"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(Json::StringList(object, "text").empty());
    const auto array = Json::Parse("[1]").value();
    EXPECT_EQ(Json::Int(array, "int", 3), 3);  // not an object
    EXPECT_EQ(Json::Find(object, "missing"), nullptr);
}

TEST(JsonTest, CompactTextKeepsMemberOrder) {
    auto object = Json::Document::object();
    object["user_guid"] = "u";
    object["save_data"] = "{\"a\":1}";
    object["device_code"] = "";
    EXPECT_EQ(Json::Compact(object),
              R"({"user_guid":"u","save_data":"{\"a\":1}","device_code":""})");
}

TEST(PlayerDataFolderTest, FollowsQuarnHomeAndCreatesTheFolder) {
    Testing::TempFolder folder;
    const auto home = folder / "nested" / "home";
    const char* previous = std::getenv("QUARN_HOME");
    const std::string saved = previous != nullptr ? previous : "";
    setenv("QUARN_HOME", home.c_str(), 1);
    const auto data = PlayerDataFolder::FromEnvironment();
    EXPECT_EQ(data.Path(), home);
    EXPECT_EQ(data.File("prefs.db"), home / "prefs.db");
    std::string error;
    EXPECT_TRUE(data.Ensure(&error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(home));

    setenv("QUARN_HOME", "", 1);
    EXPECT_EQ(PlayerDataFolder::FromEnvironment().Path().filename(), "quarn");
    if (previous != nullptr) {
        setenv("QUARN_HOME", saved.c_str(), 1);
    } else {
        unsetenv("QUARN_HOME");
    }

    const auto blocked = folder / "file";
    std::ofstream(blocked) << "x";
    EXPECT_FALSE(PlayerDataFolder(blocked / "sub").Ensure(&error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace Engine
