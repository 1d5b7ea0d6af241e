// The raw member split the save repair uses: spans of any depth in one pass, and texts that are
// no object refused with where they broke.
#include <gtest/gtest.h>

#include <string>

#include "framework/text/JsonRawMembers.h"

namespace Quarn::Framework {
namespace {

TEST(JsonRawMembersTest, SplitsTopLevelMembersWhateverTheyHold) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string text = "\xEF\xBB\xBF { \"a\" : 1 , \"b\":\"x,}\\\"]\", \"c\":" + deep +
                             ",\"d\":{\"e\":[true,null]}}\n";
    const auto members = JsonRawMembers::Split(text);
    ASSERT_TRUE(members);
    ASSERT_EQ(members->size(), 4u);
    EXPECT_EQ((*members)[0].name, "a");
    EXPECT_EQ((*members)[0].value, "1");
    EXPECT_EQ((*members)[1].value, "\"x,}\\\"]\"");
    EXPECT_EQ((*members)[2].value.size(), deep.size());
    EXPECT_EQ((*members)[3].value, "{\"e\":[true,null]}");
    EXPECT_EQ(JsonRawMembers::Join({(*members)[0], (*members)[3]}),
              "{\"a\":1,\"d\":{\"e\":[true,null]}}");
    EXPECT_TRUE(JsonRawMembers::Split(" {} ").value().empty());
}

TEST(JsonRawMembersTest, TextsThatAreNoObjectAreRefused) {
    for (const char* text : {"", "[1]", "no json", "{\"a\"}", "{\"a\":}", "{\"a\":1,}",
                             "{\"a\":[1}", "{\"a\":\"open}", "{\"a\":1} trailing", "{\"a\":1"}) {
        std::string error;
        EXPECT_FALSE(JsonRawMembers::Split(text, &error)) << text;
        EXPECT_NE(error.find("offset"), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace Quarn::Framework
