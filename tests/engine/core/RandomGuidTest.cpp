/*
 * Checks the random generator for repeatable sequences and kept bounds, and new guids for their
 * text form and for being distinct. Seeds are fixed in the random tests, so a failure there can be
 * repeated.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <set>

#include "engine/core/Guid.h"
#include "engine/core/Random.h"

namespace {

TEST(RandomTest, SameSeedSameSequence) {
    Engine::Random a(42);
    Engine::Random b(42);
    Engine::Random c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const uint64_t x = a.NextU64();
        EXPECT_EQ(x, b.NextU64());
        // One difference in the 100 draws is enough, since single values of two sequences may
        // agree by chance.
        differs |= x != c.NextU64();
    }
    EXPECT_TRUE(differs);
}

TEST(RandomTest, RangesRespectTheirBounds) {
    struct IntCase {
        int min, max;
    };
    Engine::Random random(7);
    for (const IntCase& c : {IntCase{0, 1}, IntCase{-3, 3}, IntCase{5, 6}, IntCase{0, 10}}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = random.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            // The upper bound is excluded for integers: a range from 5 to 6 gives only 5.
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // At most 10 values are possible, so 2000 draws leave practically no chance of missing
        // one.
        EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min) << "every value reachable";
    }
    EXPECT_EQ(random.Range(4, 4), 4);
    // An empty or reversed range gives its lower bound.
    EXPECT_EQ(random.Range(4, 2), 4);
    for (int i = 0; i < 2000; ++i) {
        const float f = random.Range(-1.5f, 2.5f);
        ASSERT_GE(f, -1.5f);
        // Unlike with integers, a float may equal the upper bound.
        ASSERT_LE(f, 2.5f);
        ASSERT_LE(glm::length(random.InsideUnitSphere()), 1.0f + 1e-6f);
        ASSERT_LE(glm::length(random.InsideUnitCircle()), 1.0f + 1e-6f);
    }
}

TEST(GuidTest, NewGuidsAreVersion4AndDistinct) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const Engine::Guid guid = Engine::Guid::NewGuid();
        const std::string text = guid.ToString();
        ASSERT_EQ(text.size(), 36u);
        // The text has 32 hex digits and 4 hyphens. The character at index 14 is the version
        // digit, and the one at 19 carries the variant, which allows 8, 9, a or b.
        EXPECT_EQ(text[14], '4');
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos);
        EXPECT_EQ(text.find_first_of("ABCDEF"), std::string::npos);
        EXPECT_EQ(Engine::Guid::Parse(text), guid);
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 200u);
    EXPECT_FALSE(Engine::Guid::Parse("not-a-guid").has_value());
    // This text has the right length of 36 but no hyphens, so length alone isn't enough to be
    // accepted.
    EXPECT_FALSE(Engine::Guid::Parse("0123456789abcdef0123456789abcdef0123").has_value());
}

}  // namespace
