// Which geometry is one screen-aligned rectangle, and which pixels it covers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/AxisQuad.h"

namespace Engine {
namespace {

// White leaves a vertex colour uniform across all corners, so colour is not a reason to refuse
// unless a test changes it.
const Color kTint{1, 1, 1, 1};

// Corners run bottom left, top left, top right, bottom right, with y growing downwards, and v is 1
// at max.y so the texture stands upright. The tests below change single corners by index, so this
// order must hold.
std::vector<Vertex2D> Rect(glm::vec2 min, glm::vec2 max) {
    return {Vertex2D{{min.x, max.y}, kTint, {0, 1}}, Vertex2D{{min.x, min.y}, kTint, {0, 0}},
            Vertex2D{{max.x, min.y}, kTint, {1, 0}}, Vertex2D{{max.x, max.y}, kTint, {1, 1}}};
}

// Both triangles share the diagonal from corner 0 to corner 2.
const std::vector<int> kPainterOrder{0, 1, 2, 0, 2, 3};

TEST(AxisQuadTest, CoversThePixelsItsTrianglesWouldFill) {
    struct Case {
        glm::vec2 min, max;
        PixelRect pixels;
    };
    // Each edge is truncated first and the size is the difference, not a rounded width: 20.4 and
    // 25.6 become 20 and 25, so h is 5. With -5.2 and 2 the edges are -5 and 2, so w is 7.
    const Case cases[] = {
        {{10, 20}, {30, 25}, {10, 20, 20, 5}},
        {{10.5f, 20.4f}, {30.5f, 25.6f}, {10, 20, 20, 5}},
        {{10.6f, 20}, {10.9f, 21}, {10, 20, 0, 1}},  // within one pixel: nothing to fill
        {{-5.2f, -3}, {2, 1}, {-5, -3, 7, 4}},  // cut toward zero, as the triangles' corners are
        {{3, 4}, {3.5f, 4.5f}, {3, 4, 0, 0}},
    };
    for (const Case& c : cases) {
        auto quad = AsAxisQuad(Rect(c.min, c.max), kPainterOrder, true);
        // A rectangle that covers no pixel still counts as a quad; only its w or h is 0.
        ASSERT_TRUE(quad);
        EXPECT_EQ(quad->pixels.x, c.pixels.x);
        EXPECT_EQ(quad->pixels.y, c.pixels.y);
        EXPECT_EQ(quad->pixels.w, c.pixels.w);
        EXPECT_EQ(quad->pixels.h, c.pixels.h);
        EXPECT_FALSE(quad->flipX);
        EXPECT_FALSE(quad->flipY);
    }
}

TEST(AxisQuadTest, TellsAMirroredTextureFromAnUprightOne) {
    std::vector<Vertex2D> v = Rect({0, 0}, {8, 8});
    for (Vertex2D& corner : v) {
        corner.uv.x = 1.0f - corner.uv.x;
    }
    auto mirrored = AsAxisQuad(v, kPainterOrder, true);
    ASSERT_TRUE(mirrored);
    EXPECT_TRUE(mirrored->flipX);
    EXPECT_FALSE(mirrored->flipY);
    // The u values are still mirrored from above, so this leaves both axes flipped.
    for (Vertex2D& corner : v) {
        corner.uv.y = 1.0f - corner.uv.y;
    }
    auto both = AsAxisQuad(v, kPainterOrder, true);
    ASSERT_TRUE(both);
    EXPECT_TRUE(both->flipX && both->flipY);
}

TEST(AxisQuadTest, AcceptsAnyCornerOrderWhoseTrianglesShareTheDiagonal) {
    // Both lists split the rectangle along corners 1 and 3 instead of 0 and 2, and the first also
    // starts its triangles elsewhere.
    EXPECT_TRUE(AsAxisQuad(Rect({0, 0}, {4, 4}), std::vector<int>{1, 2, 3, 3, 0, 1}, true));
    EXPECT_TRUE(AsAxisQuad(Rect({0, 0}, {4, 4}), std::vector<int>{0, 1, 3, 1, 2, 3}, true));
}

TEST(AxisQuadTest, RefusesEverythingElse) {
    struct Case {
        const char* name;
        std::vector<Vertex2D> vertices;
        std::vector<int> indices;
        bool textured;
    };
    std::vector<Case> cases;
    auto skewed = Rect({0, 0}, {8, 8});
    // Corner 1 is the top left one, so the left edge now slants from x 0 to 0.5.
    skewed[1].position.x = 0.5f;  // a far label's glyph, seen in perspective
    cases.push_back({"skewed", skewed, kPainterOrder, true});
    auto partial = Rect({0, 0}, {8, 8});
    partial[2].uv.x = partial[3].uv.x = 0.5f;  // a fill bar showing part of its image
    cases.push_back({"part of the texture", partial, kPainterOrder, true});
    auto rotated = Rect({0, 0}, {8, 8});
    // Corner 0 now has uv (1, 0) while corner 1 keeps (0, 0), so u changes along the vertical left
    // edge, which no pair of flips can express.
    std::swap(rotated[0].uv, rotated[2].uv);  // the texture turned, not mirrored
    cases.push_back({"texture turned a quarter", rotated, {0, 1, 2, 0, 2, 3}, true});
    auto shaded = Rect({0, 0}, {8, 8});
    shaded[3].color = Color{1, 0, 0, 1};
    cases.push_back({"colour varies", shaded, kPainterOrder, false});
    // These triangles share the top edge 1-2, not a diagonal.
    cases.push_back({"the triangles overlap", Rect({0, 0}, {8, 8}), {0, 1, 2, 1, 2, 3}, true});
    cases.push_back({"a corner left out", Rect({0, 0}, {8, 8}), {0, 1, 2, 0, 2, 1}, true});
    cases.push_back({"an edge as diagonal", Rect({0, 0}, {8, 8}), {0, 1, 2, 0, 1, 3}, true});
    // The height is exactly 0 before truncation, unlike the accepted quad from 4 to 4.5.
    cases.push_back({"flat", Rect({0, 0}, {8, 0}), kPainterOrder, false});
    cases.push_back({"an index out of range", Rect({0, 0}, {8, 8}), {0, 1, 2, 0, 2, 4}, false});
    cases.push_back({"more than one quad", {}, kPainterOrder, false});
    // 3.0e9 is above 2147483647, the largest 32-bit int, and converting a float that does not fit
    // is undefined in C++.
    cases.push_back({"beyond any output", Rect({0, 0}, {3.0e9f, 8}), kPainterOrder, false});
    auto unknown = Rect({0, 0}, {8, 8});
    // Comparisons such as < and > are false for NaN, so a range check has to be one that NaN
    // fails.
    unknown[0].position.x = std::nanf("");
    cases.push_back({"not a number", unknown, kPainterOrder, false});
    for (const Case& c : cases) {
        EXPECT_FALSE(AsAxisQuad(c.vertices, c.indices, c.textured)) << c.name;
    }
}

}  // namespace
}  // namespace Engine
