// Draws UI over a world frame with the offscreen SDL back end and checks pixels at known places.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/input/Input.h"

namespace Engine {
namespace {

// Ignores alpha. The default tolerance of 0.05 is about 13 of 255 levels, which still tells the
// background's blue of 40 from black.
bool Near(const Color& a, const Color& b, float tolerance = 0.05f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Owns a whole offscreen rendering set-up of 540x960 pixels. Tests place things in canvas units
// and read the result back through At, which does the conversion to pixels.
class UiScreenshotTest : public ::testing::Test {
protected:
    UiScreenshotTest()
        : backend_(SdlBackend::Options{"test", 540, 960, true}),
          sprites_(std::filesystem::temp_directory_path() / "quarn_no_sprites"),
          ui_(world_, input_, fonts_, sprites_),
          renderer_(world_, backend_, sprites_, fonts_) {
        ui_.SetScreenSize(backend_.OutputSize());
        renderer_.SetClearColor(background_);
        // The renderer draws the UI as an overlay during RenderFrame. Capture doesn't go through
        // the renderer, so this matters to the screenshot test alone.
        renderer_.AddOverlay([this](RenderBackend& b) { ui_.Draw(b); });
        SceneObject& canvasObject = world_.CreateObject("Canvas");
        canvasObject.AddComponent<Canvas>();
        // The rect is fetched from the canvas object after the Canvas is added, without being
        // added here; MakeImage parents its images to it.
        root_ = canvasObject.GetComponent<RectTransform>();
    }

    Image& MakeImage(glm::vec2 center, glm::vec2 size, const Color& color) {
        SceneObject& o = world_.CreateObject("image", &root_->GetSceneObject());
        auto& image = o.AddComponent<Image>();
        image.Rect().SetAnchoredPosition(center);
        image.Rect().SetSizeDelta(size);
        image.SetColor(color);
        return image;
    }

    // Pixel of a canvas point: the canvas is 1080x1920 drawn at half size, centred.
    static glm::ivec2 Pixel(glm::vec2 canvas) {
        // Canvas y points up and image y points down, hence the minus. For example, {100, -600}
        // becomes pixel (320, 780).
        return {static_cast<int>(270 + canvas.x * 0.5f), static_cast<int>(480 - canvas.y * 0.5f)};
    }
    Color At(const PixelImage& image, glm::vec2 canvas) const {
        const glm::ivec2 p = Pixel(canvas);
        return image.At(p.x, p.y);
    }
    // Draws one frame of UI without the world and returns its pixels. They are read before
    // EndFrame, while the frame is still the current one. If reading fails, the test is marked as
    // failed and gets an empty image instead of an empty optional being dereferenced.
    PixelImage Capture() {
        backend_.BeginFrame(background_);
        ui_.Draw(backend_);
        auto image = backend_.ReadPixels();
        backend_.EndFrame();
        EXPECT_TRUE(image);
        return image ? *image : PixelImage{};
    }

    const Color background_ = Color::FromBytes(0, 0, 40);
    // Members are built in this order and destroyed in reverse: the UI system and the renderer are
    // given references to the ones above them, so they have to stay below.
    World world_;
    Input input_;
    SdlBackend backend_;
    FontLibrary fonts_;
    SpriteLibrary sprites_;
    UiSystem ui_;
    Renderer renderer_;
    RectTransform* root_ = nullptr;
};

TEST_F(UiScreenshotTest, PanelsFillsAndGroupAlphaLandWhereTheyShould) {
    ASSERT_TRUE(backend_.IsOpen());
    const Color red{1, 0, 0, 1};
    const Color green{0, 1, 0, 1};
    MakeImage({0, 0}, {400, 400}, red);
    Image& bar = MakeImage({0, -600}, {400, 100}, green);
    bar.type = Image::Type::Filled;
    // The bar spans x from -200 to 200, so half a fill ends at 0; the checks at -100 and 100 lie
    // on either side.
    bar.SetFillAmount(0.5f);
    Image& dial = MakeImage({0, 600}, {400, 400}, green);
    dial.type = Image::Type::Filled;
    dial.fillMethod = Image::FillMethod::Radial360;
    dial.fillOrigin = Image::FillOrigin::Top;
    // A quarter turn clockwise from the top covers the upper right part of the dial around {0,
    // 600}. The three checks probe the upper right, upper left and lower right.
    dial.SetFillAmount(0.25f);
    Image& hidden = MakeImage({-400, 0}, {100, 100}, red);
    hidden.GetSceneObject().AddComponent<CanvasGroup>().SetAlpha(0.0f);

    const PixelImage image = Capture();
    EXPECT_TRUE(Near(At(image, {0, 0}), red));
    // The red square ends 200 units from its centre, so 190 is just inside and 210 just outside.
    EXPECT_TRUE(Near(At(image, {190, 190}), red));
    EXPECT_TRUE(Near(At(image, {210, 0}), background_));
    EXPECT_TRUE(Near(At(image, {-100, -600}), green)) << "left half of the bar";
    EXPECT_TRUE(Near(At(image, {100, -600}), background_)) << "right half is unfilled";
    EXPECT_TRUE(Near(At(image, {100, 700}), green)) << "first quarter clockwise from the top";
    EXPECT_TRUE(Near(At(image, {-100, 700}), background_));
    EXPECT_TRUE(Near(At(image, {100, 500}), background_));
    EXPECT_TRUE(Near(At(image, {-400, 0}), background_)) << "a group at alpha 0 draws nothing";
}

TEST_F(UiScreenshotTest, TextIsDrawnInItsRectAndItsGlyphsAreCached) {
    SceneObject& o = world_.CreateObject("label", &root_->GetSceneObject());
    auto& text = o.AddComponent<Text>();
    text.Rect().SetSizeDelta({800, 200});
    text.SetFontSize(120);
    text.SetText("<color=#FFFF00>HH</color>HH");
    text.SetAlignment(TextAnchor::MiddleCenter);
    PixelImage image = Capture();
    int yellow = 0;
    int white = 0;
    int outside = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Color c = image.At(x, y);
            // The 800x200 rect covers pixels 70 to 470 across and 430 to 530 down. Its upper edge,
            // y = 100, gives the smaller pixel row.
            const bool inRect = x >= Pixel({-400, 0}).x && x <= Pixel({400, 0}).x &&
                                y >= Pixel({0, 100}).y && y <= Pixel({0, -100}).y;
            // Blended pixels at glyph edges match neither colour and are not counted, so the
            // totals below are lower bounds on solid glyph area.
            if (Near(c, Color{1, 1, 0, 1}, 0.1f)) {
                ++yellow;
                outside += inRect ? 0 : 1;
                // Two yellow and two white letters of equal width are centred, so the colours meet
                // at canvas x 0, which is pixel column 270.
                EXPECT_LT(x, 270) << "the coloured half is on the left";
            } else if (Near(c, Color::White(), 0.1f)) {
                ++white;
                outside += inRect ? 0 : 1;
            }
        }
    }
    EXPECT_GT(yellow, 100);
    EXPECT_GT(white, 100);
    EXPECT_EQ(outside, 0);
    // Taken after the first draw has rendered the glyphs; the two further draws must leave the
    // count as it is.
    const size_t glyphs = fonts_.RenderedGlyphCount();
    Capture();
    Capture();
    EXPECT_EQ(fonts_.RenderedGlyphCount(), glyphs) << "still text renders no glyph again";
}

TEST_F(UiScreenshotTest, TheUiIsDrawnOverTheWorldAndSavedAsAScreenshot) {
    renderer_.Camera().position = {0, 0, -10};
    renderer_.Camera().LookAt({0, 0, 0});
    // Full ambient light keeps the box close to its own blue, so the pixel can be compared with
    // the plain colour.
    renderer_.WorldDraw().SetAmbient(1.0f);
    renderer_.WorldDraw().AddBox({0, 0, 0}, {3, 3, 0.1f}, glm::quat(1, 0, 0, 0), Color{0, 0, 1, 1});
    MakeImage({0, 0}, {200, 200}, Color{1, 0, 0, 1});
    const auto path = std::filesystem::temp_directory_path() / "quarn_ui_shot" / "frame.png";
    // Clears what an earlier run may have left, so the image loaded below can only come from this
    // frame. The folder goes too, so saving has to create it again.
    std::filesystem::remove_all(path.parent_path());
    // The request comes before the frame that is to be saved, and RenderFrame then draws the world
    // and the UI overlay.
    renderer_.RequestScreenshot(path);
    renderer_.RenderFrame();
    // Comparing with a filled optional fails both when no save was attempted and when one failed.
    ASSERT_EQ(renderer_.LastScreenshotSaved(), std::optional<bool>(true));
    auto saved = ImageFile::Load(path);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(Near(At(*saved, {0, 0}), Color{1, 0, 0, 1})) << "UI on top";
    // {300, 0} is outside the image, which ends at 100, but still over the box; {530, 900} is near
    // the screen's corner, beyond both.
    EXPECT_TRUE(Near(At(*saved, {300, 0}), Color{0, 0, 1, 1})) << "world around it";
    EXPECT_TRUE(Near(At(*saved, {530, 900}), background_));
    std::filesystem::remove_all(path.parent_path());
}

}  // namespace
}  // namespace Engine
