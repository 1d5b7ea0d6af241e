// Tests of PlayerAttributeDict: map events, lookups, the two-list text form and damaged maps.
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "framework/attributes/PlayerAttributeDict.h"

namespace {

using namespace Quarn::Framework;
using TextIntMap = PlayerAttributeDict<std::string, std::int32_t>;

// Checks PlayerAttributeDict, which keeps its keys and its wrapped values in two lists matched by
// index. The fixture counts the map's OnValueUpdated events and renders the map as JSON.
// Successful changes through the map raise that event, while ResetAll, reading from text and
// writing through an element do not. The tests without the fixture cover value search, elements
// read from text and lists that do not match.
struct MapFixture : ::testing::Test {
    TextIntMap map;
    int changes = 0;
    void OnChanged() { ++changes; }
    void SetUp() override { map.OnValueUpdated.Add(this, &MapFixture::OnChanged); }
    std::string Text() const {
        std::string text;
        JsonTextWriter writer(text);
        WriteJsonValue(writer, map);
        return text;
    }
};

TEST_F(MapFixture, EventsFireOncePerSuccessfulChange) {
    map.Add("a", 1);
    // Set adds a key that is missing, whereas Update, tried below, refuses one.
    map.Set("b", 2);
    map.Set("b", 2);  // present and equal: still an update
    EXPECT_EQ(changes, 3);
    Engine::LogCapture log;
    // Adding a present key changes nothing: the value stays 1, a warning is logged and no event is
    // raised.
    map.Add("a", 9);
    EXPECT_EQ(map.Get("a"), 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "Key already exists. Use Update method to modify the value."));
    EXPECT_FALSE(map.Remove("zz"));
    EXPECT_FALSE(map.Update("zz", 1));
    map.ResetAll();
    EXPECT_EQ(changes, 3);
    // The element for "b" was constructed with 2 when Set added it, so that is the value it resets
    // to.
    EXPECT_EQ(map.Get("b"), 2) << "ResetAll returns elements to their own constructor value";
    map.Clear();
    map.Clear();
    // The three earlier events plus one for each Clear make five.
    EXPECT_EQ(changes, 5) << "Clear raises also on an empty map";
}

TEST_F(MapFixture, LookupsAreCaseSensitiveAndMissingKeysHaveDefaults) {
    map.Add("Sub1", 3);
    EXPECT_FALSE(map.ContainsKey("sub1"));
    // Get is the strict lookup and throws on a missing key; the lookups after it return a default
    // or false instead.
    try {
        map.Get("sub1");
        FAIL();
    } catch (const KeyNotFoundError& error) {
        EXPECT_STREQ(error.what(), "Key sub1 does not exist.");
    }
    EXPECT_EQ(map.GetValueOrDefault("sub1"), 0);
    EXPECT_EQ(map.GetValueOrDefault("sub1", 7), 7);
    // Starting from -1 makes it visible that a failed lookup still overwrites the output with
    // zero.
    std::int32_t raw = -1;
    EXPECT_FALSE(map.TryGetRawValue("sub1", raw));
    EXPECT_EQ(raw, 0);
    // The pointer leads to the map's own element, not a copy, which is why Get sees the 10 written
    // through it.
    PlayerAttribute<std::int32_t>* element = map.TryGetValue("Sub1");
    ASSERT_NE(element, nullptr);
    element->SetValue(10);
    EXPECT_EQ(map.Get("Sub1"), 10);
    EXPECT_EQ(changes, 1) << "a change through the element raises only the element's events";
}

TEST_F(MapFixture, RemovalKeepsOrderInTheText) {
    map.Add("a", 1);
    map.Add("b", 2);
    map.Add("c", 3);
    EXPECT_TRUE(map.Remove("a"));
    // Removing "a" takes the entry at index 0 out of both lists, so "b" still pairs with 2 and "c"
    // with 3.
    EXPECT_EQ(Text(), R"({"valueList":[{"Value":2},{"Value":3}],"keyList":["b","c"],"Count":2})");
    map.Clear();
    EXPECT_EQ(Text(), R"({"valueList":[],"keyList":[],"Count":0})");
}

TEST(PlayerAttributeDictTest, ContainsValueMatchesAbsentTextsAndNaN) {
    PlayerAttributeDict<std::int32_t, NullableText> slots;
    slots.Add(0, NullableText("Arrow"));
    EXPECT_FALSE(slots.ContainsValue(std::nullopt));
    slots.Add(1, std::nullopt);
    // In this search an absent text matches an absent text, unlike in PlayerAttribute's setter,
    // which treats absent over absent as a change.
    EXPECT_TRUE(slots.ContainsValue(std::nullopt));
    EXPECT_TRUE(slots.ContainsValue(NullableText("Arrow")));
    EXPECT_FALSE(slots.ContainsValue(NullableText("arrow")));
    PlayerAttributeDict<std::string, float> discounts;
    discounts.Add("x", std::nanf(""));
    // NaN is found too, although the == operator never holds NaN equal to itself.
    EXPECT_TRUE(discounts.ContainsValue(std::nanf("")));
}

TEST(PlayerAttributeDictTest, ReadingAppendsWithZeroDefaultsAndIgnoresCount) {
    PlayerAttributeDict<std::int32_t, NullableText> map;
    int changes = 0;
    map.OnValueUpdated.Add([&] { ++changes; });
    // Values and keys are paired by position: 2 gets "Bow" and 5 gets the absent text. The stated
    // count of 99 has no effect, and the map ends with 2 entries.
    JsonTextReader reader(
        R"({"valueList":[{"Value":"Bow"},{"Value":null}],"keyList":[2,5],"Count":99})");
    EXPECT_TRUE(ReadJsonValue(reader, map));
    EXPECT_EQ(map.Count(), 2);
    EXPECT_EQ(map.Get(2), NullableText("Bow"));
    EXPECT_FALSE(map.Get(5).has_value());
    EXPECT_EQ(changes, 0);
    map.ResetAll();
    // Elements added in code reset to the value they were constructed with, but "Bow" came from
    // text and resets to absent.
    EXPECT_FALSE(map.Get(2).has_value()) << "elements read from text default to the zero value";
}

TEST(PlayerAttributeDictTest, DamagedMapsKeepWhatCanBePairedAndLogAnError) {
    struct Case {
        const char* text;
        std::vector<std::string> keys;
        std::vector<std::int32_t> values;
    };
    // Surplus values or keys are dropped, so three values with two keys give two pairs. With a
    // repeated key the first pair wins: "a" keeps 1 and the 3 is discarded.
    const Case cases[] = {
        {R"({"valueList":[{"Value":1},{"Value":2},{"Value":3}],"keyList":["a","b"]})",
         {"a", "b"},
         {1, 2}},
        {R"({"valueList":[{"Value":1}],"keyList":["a","b","c"]})", {"a"}, {1}},
        {R"({"valueList":[{"Value":1},{"Value":2},{"Value":3}],"keyList":["a","b","a"]})",
         {"a", "b"},
         {1, 2}},
    };
    for (const Case& c : cases) {
        Engine::LogCapture log;
        // Reading appends to what a map holds, so each case needs an empty one.
        TextIntMap map;
        JsonTextReader reader(c.text);
        ReadJsonValue(reader, map);
        EXPECT_EQ(map.keyList, c.keys) << c.text;
        ASSERT_EQ(map.valueList.size(), c.values.size()) << c.text;
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            EXPECT_EQ(map.valueList[i]->Value(), c.values[i]) << c.text;
        }
        // One damaged map gives exactly one error, even when two keys are left over.
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1) << c.text;
    }
}

}  // namespace
