// Tests of the JSON wrapper: forgiving getters, shared nested nodes, lists and enumeration.
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "framework/text/JSON.h"

namespace {

using Quarn::Framework::JSON;
using Quarn::Framework::JsonConversionError;

// JSON text is read through a wrapper whose getters are lenient about absent keys but strict about
// values that can't be converted. Wrappers for nested objects refer to the parent's nodes, so a
// write through one shows up in the other. Lists and enumeration hand out the same kind of wrapper
// for objects, and plain values for the rest.
TEST(JSONTest, MissingKeysGiveDefaults) {
    JSON empty("{}");
    EXPECT_EQ(empty.ToInt("x"), 0);
    EXPECT_EQ(empty.ToLong("x"), 0);
    EXPECT_EQ(empty.ToFloat("x"), 0.0f);
    EXPECT_FALSE(empty.ToBool("x"));
    EXPECT_EQ(empty.ToDateTime("x").Ticks(), 0);
    EXPECT_EQ(empty.ToDecimal("x"), Quarn::Framework::Decimal(0));
    EXPECT_FALSE(empty.ToString("x").has_value());
    EXPECT_FALSE(empty.ToJSON("x").has_value());
    // An explicit null differs from a missing key: it counts as contained and reads as an empty
    // string, where a missing key gives no string at all.
    EXPECT_EQ(JSON(R"({"x":null})").ToString("x"), std::optional<std::string>(""));
    EXPECT_TRUE(JSON(R"({"x":null})").ContainsKey("x"));
    EXPECT_EQ(JSON(R"({"u":"abc"})").ToString("u"), std::optional<std::string>("abc"));
    EXPECT_EQ(JSON(R"({"n":1.5,"b":true})").ToString("n"), std::optional<std::string>("1.5"));
}

TEST(JSONTest, PresentValuesConvertOrFail) {
    JSON json(
        R"({"i":"12","f":2.5,"big":5000000000,"s":"abc","d":"2024-01-02T03:04:05Z","m":"1.50"})");
    EXPECT_EQ(json.ToInt("i"), 12);
    // 2.5 lies halfway between 2 and 3 and goes to the even 2. A value such as 3.5 would tell this
    // apart from truncation.
    EXPECT_EQ(json.ToInt("f"), 2) << "floats convert halves to even";
    EXPECT_EQ(json.ToLong("big"), 5000000000);
    EXPECT_EQ(json.ToDecimal("m").ToString(), "1.50");
    EXPECT_EQ(json.ToDateTime("d").Kind(), Quarn::Framework::DateTimeKind::Utc);
    // 5000000000 is above the 32-bit maximum of 2147483647, so ToInt throws instead of wrapping,
    // while ToLong reads the same value.
    EXPECT_THROW(json.ToInt("big"), JsonConversionError);
    EXPECT_THROW(json.ToInt("s"), JsonConversionError);
    // Valid JSON whose root is no object gives the wrapper's own error, but a syntax error comes
    // through as the parser's exception. Callers that handle both must catch both types.
    EXPECT_THROW(JSON("[1]"), JsonConversionError);
    EXPECT_THROW(JSON("{broken"), nlohmann::json::parse_error);
}

TEST(JSONTest, NestedWrappersShareTheParentsNodes) {
    JSON json(R"({"a":5,"o":{"b":1}})");
    EXPECT_FALSE(json.ToJSON("a").has_value());
    auto nested = json.ToJSON("o");
    ASSERT_TRUE(nested);
    nested->Set("b", 2);
    EXPECT_EQ(json.ToJSON("o")->ToInt("b"), 2);
    EXPECT_NE(json.Serialized().find("\"b\": 2"), std::string::npos);
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    // A wrapper around an array acts like an empty object: its indexes aren't keys, and it
    // serializes as "{}".
    EXPECT_FALSE(JSON::Wrap(&array).ContainsKey("0"));
    EXPECT_EQ(JSON::Wrap(&array).Serialized(), "{}");
}

TEST(JSONTest, ListsLogWhenTheValueIsNoArray) {
    Engine::LogCapture log;
    EXPECT_TRUE(JSON(R"({"l":"x"})").ToStringList("l").empty());
    EXPECT_TRUE(log.Contains("is not an array"));
    EXPECT_EQ(JSON(R"({"l":["a","b"]})").ToStringList("l"), (std::vector<std::string>{"a", "b"}));
    auto wrappers = JSON(R"({"g":[1,{"k":2}]})").ToJSONList("g");
    ASSERT_EQ(wrappers.size(), 2u);
    // The number 1 is no object but keeps its place as an empty wrapper, so list positions still
    // match the source array.
    EXPECT_EQ(wrappers[0].Serialized(), "{}");
    EXPECT_EQ(wrappers[1].ToInt("k"), 2);
}

TEST(JSONTest, EnumerationGivesWrappersListsAndPlainValues) {
    JSON json(R"({"a":{},"b":[1,{}],"c":"t"})");
    std::vector<std::string> keys;
    for (auto [key, value] : json) {
        keys.push_back(key);
        if (key == "a") {
            EXPECT_TRUE(std::holds_alternative<JSON>(value));
        } else if (key == "b") {
            auto& list = std::get<std::vector<JSON::Element>>(value);
            ASSERT_EQ(list.size(), 2u);
            // An element is a variant that may hold a Plain, which is a variant itself, hence the
            // two nested gets. Integers arrive as 64-bit values.
            EXPECT_EQ(std::get<std::int64_t>(std::get<JSON::Plain>(list[0])), 1);
            EXPECT_TRUE(std::holds_alternative<JSON>(list[1]));
        } else {
            EXPECT_EQ(std::get<std::string>(std::get<JSON::Plain>(value)), "t");
        }
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
