// Draws with the SDL back end on the offscreen driver and checks pixels at known places.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/AxisQuad.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/ImageFile.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/WorldDrawList.h"

namespace Engine {
namespace {

// Compares alpha as well as the colours, each channel on its own. The default tolerance is about
// 10 of 255 steps, and a tolerance of 0 demands equal values.
bool Near(const Color& a, const Color& b, float tolerance = 0.04f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

// GoogleTest builds a new fixture for each test, so every test draws on its own 200 by 300 output.
// The back end is a fixture member and so outlives the sprite and font libraries that tests
// declare locally and point at it.
class SoftwareRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Created here rather than in a constructor because the ASSERT macros return from the
        // function, which a constructor does not allow.
        backend_ = std::make_unique<SdlBackend>(SdlBackend::Options{"test", 200, 300, true});
        ASSERT_TRUE(backend_->IsOpen());
        ASSERT_EQ(backend_->OutputSize(), glm::ivec2(200, 300));
    }

    std::unique_ptr<SdlBackend> backend_;
    const Color background_ = Color::FromBytes(10, 20, 30);
};

TEST_F(SoftwareRenderTest, FilledRectanglesAndLinesLandOnTheirPixels) {
    backend_->BeginFrame(background_);
    backend_->FillRect({10, 10}, {20, 20}, Color{1, 0, 0, 1});
    // A width of 4 centred on y 100 covers about 98 to 102, so the sample at y 100 is clear of its
    // edges.
    backend_->DrawLine({0, 100}, {200, 100}, Color{0, 1, 0, 1}, 4.0f);
    backend_->FillRect({50, 200}, {20, 20}, Color{1, 1, 1, 0.5f});
    // Read before EndFrame, because SDL does not promise the back buffer's contents after it has
    // been presented.
    auto image = backend_->ReadPixels();
    ASSERT_TRUE(image);
    EXPECT_TRUE(Near(image->At(15, 15), Color{1, 0, 0, 1}));
    EXPECT_TRUE(Near(image->At(100, 100), Color{0, 1, 0, 1}));
    EXPECT_TRUE(Near(image->At(60, 60), background_));
    // Half white over the background: red, for example, becomes (10 + 255) / 2, about 132.
    EXPECT_TRUE(Near(image->At(60, 210), Color::Lerp(background_, Color::White(), 0.5f)))
        << "alpha blends over what is below";
    backend_->EndFrame();
}

TEST_F(SoftwareRenderTest, NearerShapesCoverFartherOnesWhateverTheOrderAdded) {
    PerspectiveCamera camera;
    camera.viewport = backend_->OutputSize();
    camera.position = {0, 4, -10};
    camera.LookAt({0, 0, 0});
    WorldDrawList world;
    const Color red{1, 0, 0, 1};
    world.SetAmbient(1.0f);  // unshaded, so the colour can be compared exactly
    // The near box is added first, so drawing in the order added would put it underneath. The
    // second argument holds half extents.
    world.AddBox({0, 0, -4}, {0.5f, 0.5f, 0.5f}, glm::quat(1, 0, 0, 0), red);
    world.AddBox({0, 0, 4}, {3, 3, 0.5f}, glm::quat(1, 0, 0, 0), Color{0, 0, 1, 1});
    EXPECT_EQ(world.Size(), 2u);

    backend_->BeginFrame(background_);
    world.Draw(camera, *backend_, nullptr);
    EXPECT_EQ(world.Size(), 0u) << "the list is cleared by drawing";
    auto image = backend_->ReadPixels();
    ASSERT_TRUE(image);
    auto nearCentre = camera.WorldToScreen({0, 0, -4});
    ASSERT_TRUE(nearCentre);
    EXPECT_TRUE(Near(image->At(int(nearCentre->pixel.x), int(nearCentre->pixel.y)), red));
    // The far box's front face lies at z 4 - 0.5 = 3.5 and reaches x 3, so this point is on it,
    // and well to the side of the near box, which ends at x 0.5.
    auto farEdge = camera.WorldToScreen({2.5f, 0, 3.5f});
    ASSERT_TRUE(farEdge);
    EXPECT_TRUE(Near(image->At(int(farEdge->pixel.x), int(farEdge->pixel.y)), Color{0, 0, 1, 1}));
}

TEST_F(SoftwareRenderTest, GroundReachingBehindTheCameraShowsAndStaysBeneathWhatStandsOnIt) {
    PerspectiveCamera camera;
    camera.viewport = backend_->OutputSize();
    camera.position = {0, 2, 0};
    // Tilts the view along +z 30 degrees downwards, so the bottom of the picture shows ground
    // close to the camera.
    camera.rotation = glm::quat(glm::radians(glm::vec3(30.0f, 0.0f, 0.0f)));
    WorldDrawList world;
    world.SetAmbient(1.0f);
    const Color ground{0, 1, 0, 1};
    const Color standing{1, 0, 0, 1};
    // A long flat piece from far behind the camera to far ahead; its centre is nearer than the
    // box that stands on it, which the plain far-to-near order would paint over.
    world.SetSortingOrder(-1);
    // Reaches from z -20 to 20 with the camera above z 0. Corners behind the camera have no
    // projection, so the faces must be cut at the camera; dropping a whole face for one such
    // corner would lose the ground. Its top is at y 0, where the standing box begins.
    world.AddBox({0, -0.05f, 0}, {5, 0.05f, 20}, glm::quat(1, 0, 0, 0), ground);
    // The order applies to the shapes added after it, so it is set back before the box. Lower
    // orders are drawn first, whatever their depth.
    world.SetSortingOrder(0);
    world.AddBox({0, 0.5f, 8}, {0.5f, 0.5f, 0.5f}, glm::quat(1, 0, 0, 0), standing);

    backend_->BeginFrame(background_);
    world.Draw(camera, *backend_, nullptr);
    auto image = backend_->ReadPixels();
    ASSERT_TRUE(image);
    // Row 295 of 300 is where the view is steepest, so it shows the ground nearest to the camera.
    EXPECT_TRUE(Near(image->At(100, 295), ground)) << "the ground just ahead of the camera shows";
    auto onGround = camera.WorldToScreen({0, 0.5f, 8});
    ASSERT_TRUE(onGround);
    EXPECT_TRUE(Near(image->At(int(onGround->pixel.x), int(onGround->pixel.y)), standing));
    backend_->EndFrame();
}

TEST_F(SoftwareRenderTest, PlaceholderSpritesShowTheirKeyColourAsAFrame) {
    // A folder without sprites makes Get fall back to a placeholder.
    SpriteLibrary sprites(std::filesystem::temp_directory_path() / "quarn_no_sprites_here");
    sprites.SetBackend(backend_.get());
    const Sprite& s = sprites.Get("missing_icon");
    ASSERT_TRUE(s.placeholder);
    backend_->BeginFrame(background_);
    // A white tint leaves the texture's own colours unchanged, so they can be compared with the
    // key colour.
    backend_->DrawTexture(s.texture, {0, 0}, {64, 64}, Color::White());
    auto image = backend_->ReadPixels();
    ASSERT_TRUE(image);
    EXPECT_TRUE(Near(image->At(1, 32), SpriteLibrary::PlaceholderColor("missing_icon")));
    // Pixel (1, 32) is on the left border and (32, 20) is well inside. The inside must differ, or
    // the picture would be a filled square rather than a frame.
    EXPECT_FALSE(Near(image->At(32, 20), SpriteLibrary::PlaceholderColor("missing_icon")));
}

TEST_F(SoftwareRenderTest, GlyphsAreRenderedOnceAndDrawnWhite) {
    FontLibrary fonts;
    ASSERT_TRUE(fonts.HasPrimaryFont());
    fonts.SetBackend(backend_.get());
    // The same character, size and style three times over must give one stored glyph. The count is
    // checked before the next character is asked for, as that one adds its own.
    for (int frame = 0; frame < 3; ++frame) {
        backend_->BeginFrame(background_);
        const Glyph& g = fonts.GetRenderedGlyph(U'H', 40, false);
        ASSERT_NE(g.texture, 0u);
        backend_->DrawTexture(g.texture, {20, 20}, glm::vec2(g.bitmapSize), Color::White());
        backend_->EndFrame();
    }
    EXPECT_EQ(fonts.RenderedGlyphCount(), 1u);
    const Glyph& cjk = fonts.GetRenderedGlyph(U'\u6C34', 40, false);  // from the fallback face
    EXPECT_GT(cjk.advance, 20.0f);
    EXPECT_NE(cjk.texture, 0u);

    backend_->BeginFrame(background_);
    // Fetched again after another glyph was added, instead of keeping the earlier reference.
    const Glyph& h = fonts.GetRenderedGlyph(U'H', 40, false);
    // The tint multiplies the texture, so yellow comes out pure only if the glyph itself is stored
    // white.
    backend_->DrawTexture(h.texture, {20, 20}, glm::vec2(h.bitmapSize), Color{1, 1, 0, 1});
    auto image = backend_->ReadPixels();
    ASSERT_TRUE(image);
    // The left stem of the H lies a few pixels in from the glyph's left edge, mid-height.
    bool found = false;
    // Searches the left half of one row and stops at the first match, so the test does not depend
    // on the exact shape of the font. The wider tolerance allows for smoothed edges.
    for (int x = 20; x < 20 + h.bitmapSize.x / 2 && !found; ++x) {
        found = Near(image->At(x, 20 + h.bitmapSize.y / 2), Color{1, 1, 0, 1}, 0.1f);
    }
    EXPECT_TRUE(found);
}

TEST(FontLibraryLifetimeTest, ALibraryOutlivingAnEarlierOneStillMeasuresItsText) {
    // Two libraries whose lives overlap, the first one going first: the second must not lose
    // the font system it relies on (a quit that was never its own once ended it).
    auto first = std::make_unique<FontLibrary>();
    FontLibrary second;
    ASSERT_TRUE(second.HasPrimaryFont());
    first.reset();
    EXPECT_NE(TTF_WasInit(), 0) << "the second library still holds the font system";
    // This glyph was not asked for before, so the measurement needs a working font and cannot come
    // from an earlier result.
    EXPECT_GT(second.GetGlyph(U'W', 30, false).advance, 10.0f);
}

// A rectangle as the painter batches it (four corners, two triangles), and the same rectangle
// as a fan around its centre, which SDL rasterises as triangles.
struct QuadCase {
    const char* name;
    glm::vec2 min;
    glm::vec2 max;
    // When false the quad is drawn with texture 0, as plain colour.
    bool textured;
    bool mirrored;
    Color tint;
};

// Same corner order as kQuadOrder expects: bottom left, top left, top right, bottom right.
// Mirroring swaps u between left and right and leaves v alone.
std::vector<Vertex2D> Corners(const QuadCase& c) {
    const glm::vec2 u0(c.mirrored ? 1.0f : 0.0f, 0.0f);
    const glm::vec2 u1(c.mirrored ? 0.0f : 1.0f, 1.0f);
    return {Vertex2D{{c.min.x, c.max.y}, c.tint, {u0.x, u1.y}},
            Vertex2D{{c.min.x, c.min.y}, c.tint, {u0.x, u0.y}},
            Vertex2D{{c.max.x, c.min.y}, c.tint, {u1.x, u0.y}},
            Vertex2D{{c.max.x, c.max.y}, c.tint, {u1.x, u1.y}}};
}

const std::vector<int> kQuadOrder{0, 1, 2, 0, 2, 3};

// Draws each case twice, once as four corners and once as a fan of four triangles, and compares
// the two pictures pixel by pixel.
TEST_F(SoftwareRenderTest, ARectangleDrawnAsACopyOrFillCoversWhatItsTrianglesWould) {
    // One colour throughout, so that only the pixels covered, the tint and the blending show.
    PixelImage plain{3, 3, std::vector<uint8_t>(36, 0)};
    for (size_t i = 0; i < plain.rgba.size(); i += 4) {
        plain.rgba[i] = 200;
        plain.rgba[i + 1] = 150;
        plain.rgba[i + 2] = 100;
        plain.rgba[i + 3] = 255;
    }
    const TextureId texture = backend_->CreateTexture(plain);
    ASSERT_NE(texture, 0u);
    // The fractional edges are where the two ways could disagree. In the half-pixel case x runs
    // from 10.5 to 50.5, which truncates to 10 and 50, 40 pixels wide; y from 20.25 to 60.75
    // becomes 20 and 60.
    const QuadCase cases[] = {
        {"whole pixels", {10, 10}, {90, 50}, true, false, Color::White()},
        {"half-pixel edges", {10.5f, 20.25f}, {50.5f, 60.75f}, true, false, Color::White()},
        {"mirrored", {10.2f, 10.7f}, {90.6f, 50.1f}, true, true, Color::White()},
        {"tinted and translucent", {10, 10}, {90, 50}, true, false, Color{1, 0.5f, 0.25f, 0.5f}},
        {"flat translucent", {12.5f, 40}, {120.5f, 70.5f}, false, false, Color{0, 1, 0, 0.5f}},
        {"flat opaque", {0, 0}, {200, 300}, false, false, Color{0.2f, 0.4f, 0.6f, 1}},
    };
    for (const QuadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Vertex2D> corners = Corners(c);
        // Without this check a refused quad would be drawn as triangles both times, and the
        // comparison would prove nothing.
        ASSERT_TRUE(AsAxisQuad(corners, kQuadOrder, c.textured)) << "drawn by the shortcut";
        const TextureId used = c.textured ? texture : 0;

        backend_->BeginFrame(background_);
        backend_->DrawGeometry(used, corners, kQuadOrder);
        auto copied = backend_->ReadPixels();
        backend_->EndFrame();

        std::vector<Vertex2D> fan = corners;
        // The fifth vertex sits in the middle, with the uv halfway between opposite corners: (0,
        // 1) and (1, 0) give (0.5, 0.5), mirrored or not. The fan maps the texture as the quad
        // does, but its twelve indices are not a single two-triangle rectangle.
        fan.push_back(
            Vertex2D{(c.min + c.max) * 0.5f, c.tint, (corners[0].uv + corners[2].uv) * 0.5f});
        backend_->BeginFrame(background_);
        backend_->DrawGeometry(used, fan, std::vector<int>{4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0});
        auto triangles = backend_->ReadPixels();
        backend_->EndFrame();

        ASSERT_TRUE(copied && triangles);
        int covered = 0;
        int differing = 0;
        for (int y = 0; y < 300; ++y) {
            for (int x = 0; x < 200; ++x) {
                // Any difference from the background counts as covered. The total must be above 0,
                // since two empty pictures would also agree.
                covered += Near(triangles->At(x, y), background_, 0.0f) ? 0 : 1;
                // Allows about 5 of 255 steps for rounding in tint and blending; a pixel covered
                // by only one of the two drawings differs by more in these cases.
                differing += Near(copied->At(x, y), triangles->At(x, y), 0.02f) ? 0 : 1;
            }
        }
        EXPECT_GT(covered, 0);
        EXPECT_EQ(differing, 0) << "of " << covered << " pixels covered";
    }
    backend_->DestroyTexture(texture);
}

TEST_F(SoftwareRenderTest, ATextureCopiedTexelForPixelShowsEveryTexelTintedAndBlended) {
    PixelImage pattern{4, 2, {}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {  // distinct texels, the last column translucent
            // Each texel gets its own colour, so a shifted, swapped or repeated one is noticed. At
            // x 2, y 1 it is red 140, green 110 and blue 40 + 50 * 3 = 190, with alpha 255.
            pattern.rgba.insert(pattern.rgba.end(), {static_cast<uint8_t>(60 * x + 20),
                                                     static_cast<uint8_t>(200 - 90 * y),
                                                     static_cast<uint8_t>(40 + 50 * (x ^ y)),
                                                     static_cast<uint8_t>(x == 3 ? 128 : 255)});
        }
    }
    const TextureId texture = backend_->CreateTexture(pattern);
    ASSERT_NE(texture, 0u);
    for (const bool mirrored : {false, true}) {
        const Color tint{1, 0.5f, 1, 0.8f};
        // The quad is 4 by 2 pixels, the size of the texture, so each texel lands on exactly one
        // pixel and no filtering mixes neighbours.
        const QuadCase c{"", {20, 30}, {24, 32}, true, mirrored, tint};
        backend_->BeginFrame(background_);
        backend_->DrawGeometry(texture, Corners(c), kQuadOrder);
        auto image = backend_->ReadPixels();
        backend_->EndFrame();
        ASSERT_TRUE(image);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x) {
                // When mirrored, screen column 0 shows texel column 3, the translucent one.
                const Color texel = pattern.At(mirrored ? 3 - x : x, y);
                const Color tinted{texel.r * tint.r, texel.g * tint.g, texel.b * tint.b, 1};
                // Texture alpha and tint alpha multiply: in the last column 128 / 255 * 0.8 is
                // about 0.4, so the background still makes up 60 percent of the pixel.
                const Color expected = Color::Lerp(background_, tinted, texel.a * tint.a);
                const Color got = image->At(20 + x, 30 + y);
                // Alpha is set to 1 on both sides because only the blended colour is being
                // compared.
                EXPECT_TRUE(Near(Color{got.r, got.g, got.b, 1}, expected, 0.02f))
                    << "texel " << x << "," << y << (mirrored ? " mirrored" : "");
            }
        }
        // The first pixels past the right and bottom edges: x 24 and y 32 are not part of the
        // quad.
        EXPECT_TRUE(Near(image->At(24, 30), background_));
        EXPECT_TRUE(Near(image->At(20, 32), background_));
    }
    backend_->DestroyTexture(texture);
}

TEST_F(SoftwareRenderTest, GeometryWhollyOffTheFrameLeavesItUntouchedAndTheRestIsDrawn) {
    const Color red{1, 0, 0, 1};
    backend_->BeginFrame(background_);
    // Two batched quads, one above the frame (skewed, as a far label's glyph is), one on it.
    const std::vector<Vertex2D> quads = {{{10, -40}, red, {0, 1}}, {{12, -60}, red, {0, 0}},
                                         {{30, -60}, red, {1, 0}}, {{31, -40}, red, {1, 1}},
                                         {{50, 50}, red, {0, 1}},  {{50, 40}, red, {0, 0}},
                                         {{60, 40}, red, {1, 0}},  {{60, 50}, red, {1, 1}}};
    // One call with both quads, so leaving out the one above the frame must not drop the other or
    // shift its indices 4 to 7.
    backend_->DrawGeometry(0, quads, std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
    auto image = backend_->ReadPixels();
    ASSERT_TRUE(image);
    EXPECT_TRUE(Near(image->At(55, 45), red));
    // Column 20 lies under the hidden quad, so red in the top rows would mean it was moved to the
    // frame's edge rather than left out.
    EXPECT_TRUE(Near(image->At(20, 0), background_));
    EXPECT_TRUE(Near(image->At(20, 1), background_));
    backend_->EndFrame();
}

TEST_F(SoftwareRenderTest, ScreenshotsRoundTripThroughPng) {
    backend_->BeginFrame(background_);
    // Covers only the left half, so the samples at x 10 and x 150 also show that rows and columns
    // come back in place.
    backend_->FillRect({0, 0}, {100, 300}, Color{0, 0, 1, 1});
    auto image = backend_->ReadPixels();
    ASSERT_TRUE(image);
    const auto path = std::filesystem::temp_directory_path() / "quarn_render_test" / "shot.png";
    // Removes what an earlier run may have left, folder included, so SavePng has to create the
    // folder and the load below cannot read an old file.
    std::filesystem::remove_all(path.parent_path());
    ASSERT_TRUE(ImageFile::SavePng(*image, path));
    auto loaded = ImageFile::Load(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width, 200);
    EXPECT_EQ(loaded->height, 300);
    EXPECT_TRUE(Near(loaded->At(10, 10), Color{0, 0, 1, 1}));
    EXPECT_TRUE(Near(loaded->At(150, 10), background_));
    std::filesystem::remove_all(path.parent_path());
}

}  // namespace
}  // namespace Engine
