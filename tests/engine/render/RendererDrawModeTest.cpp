// Which frames a headless renderer draws, and that the frames it skips change nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/input/Input.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "tests/engine/services/TempFolder.h"

namespace Engine {
namespace {

// The offscreen SDL back end with a count of what reached it.
class CountingBackend final : public RenderBackend {
public:
    explicit CountingBackend(glm::ivec2 size)
        : inner_(SdlBackend::Options{"test", size.x, size.y, true}) {}

    bool IsOpen() const { return inner_.IsOpen(); }
    // One per BeginFrame, so a skipped frame must not reach the back end at all to leave this
    // unchanged.
    size_t frames = 0;
    // One per DrawGeometry call, whatever the number of triangles in it.
    size_t draws = 0;

    glm::ivec2 OutputSize() const override { return inner_.OutputSize(); }
    void BeginFrame(const Color& clear) override {
        ++frames;
        inner_.BeginFrame(clear);
    }
    void DrawGeometry(TextureId texture, std::span<const Vertex2D> vertices,
                      std::span<const int> indices) override {
        ++draws;
        inner_.DrawGeometry(texture, vertices, indices);
    }
    void SetClipRect(const std::optional<PixelRect>& rect) override { inner_.SetClipRect(rect); }
    TextureId CreateTexture(const PixelImage& image) override {
        return inner_.CreateTexture(image);
    }
    void DestroyTexture(TextureId texture) override { inner_.DestroyTexture(texture); }
    glm::ivec2 TextureSize(TextureId texture) const override { return inner_.TextureSize(texture); }
    std::optional<PixelImage> ReadPixels() override { return inner_.ReadPixels(); }
    void EndFrame() override { inner_.EndFrame(); }

private:
    SdlBackend inner_;
};

// Moves a box across the lane and widens a laid-out panel every frame, so a stale frame, a
// stale screenshot or a stale layout all show.
class Drifter : public Component {
public:
    // Must be set before the first update, since OnUpdate uses it unchecked. Display sets it at
    // the end of its constructor.
    RectTransform* panel = nullptr;
    int frames = 0;

    void OnUpdate() override {
        ++frames;
        // Position and width follow from the update count alone, so two displays that ran equally
        // many frames must agree exactly. After the first update x is -2.8 and the width 210;
        // after the 21st x is 1.2 and the width 410.
        GetTransform().SetPosition({-3.0f + 0.2f * static_cast<float>(frames), 0.0f, 0.0f});
        panel->SetSizeDelta({200.0f + 10.0f * static_cast<float>(frames), 300.0f});
    }
};

// One world put on an offscreen display the way the game's display does it: the UI drawn as
// the renderer's overlay, laid out also in frames that are not drawn.
struct Display {
    // The initialisers pass references between members, so they rely on the order in which the
    // members are declared below.
    explicit Display(Renderer::DrawMode mode)
        : backend({120, 200}),
          sprites(std::filesystem::temp_directory_path() / "quarn_no_sprites"),
          ui(world, input, fonts, sprites),
          renderer(world, backend, sprites, fonts) {
        ui.SetScreenSize(backend.OutputSize());
        ui.Install();
        // The UI keeps looking through the renderer's own camera, and the overlay callbacks
        // capture this, so a Display has to stay where it was built.
        ui.SetCamera(&renderer.Camera());
        // The first callback draws the UI; the second only lays it out, for frames that are not
        // drawn. Without the second, the row would keep an old width while frames are skipped.
        renderer.AddOverlay([this](RenderBackend& target) { ui.Draw(target); },
                            [this] { ui.UpdateLayout(); });
        renderer.SetDrawMode(mode);
        renderer.Install();

        SceneObject& camera = world.CreateObject("camera");
        camera.AddComponent<CameraComponent>();
        camera.GetTransform().SetPosition({0, 4, -10});
        camera.GetTransform().LookAt(glm::vec3(0.0f));

        SceneObject& box = world.CreateObject("box");
        auto& shape = box.AddComponent<ShapeRenderer>();
        shape.color = Color{1, 0, 0, 1};
        drifter = &box.AddComponent<Drifter>();

        SceneObject& canvas = world.CreateObject("canvas");
        canvas.AddComponent<Canvas>();
        SceneObject& panelObject = world.CreateObject("panel", &canvas);
        panel = &panelObject.AddComponent<RectTransform>();
        panel->SetAnchoredPosition({0, 600});
        panel->SetSizeDelta({200, 300});
        auto& column = panelObject.AddComponent<VerticalLayoutGroup>();
        column.childForceExpandHeight = false;
        column.childControlHeight = false;
        SceneObject& rowObject = world.CreateObject("row", &panelObject);
        row = &rowObject.AddComponent<RectTransform>();
        // The row asks for no width of its own, so the width the tests compare with the panel's
        // has to come from the column's layout.
        row->SetSizeDelta({0, 80});
        rowObject.AddComponent<Image>().SetColor(Color{0, 1, 0, 1});
        // Last, because the panel is created after the drifter. No frame has run yet, so the null
        // pointer was never used.
        drifter->panel = panel;
    }

    // Members are built from top to bottom and destroyed in reverse. The renderer therefore goes
    // before the UI, sprites, fonts, back end and world that it was given; moving a member up or
    // down can leave a dangling reference.
    World world;
    Input input;
    CountingBackend backend;
    FontLibrary fonts;
    SpriteLibrary sprites;
    UiSystem ui;
    Renderer renderer;
    HeadlessDriver driver{world, 1.0f / 60.0f};
    Drifter* drifter = nullptr;
    RectTransform* panel = nullptr;
    RectTransform* row = nullptr;
};

// Runs 4 frames, makes the request, then runs 1 frame and 5 more. A request must be met by the
// very next frame and must not carry over to those after it.
TEST(RendererDrawModeTest, OnlyTheFramesAskedForAreRasterised) {
    struct Case {
        const char* what;
        Renderer::DrawMode mode;
        bool requestFrame;
        bool requestScreenshot;
        size_t drawnFrames;  // of the 10 frames run
    };
    const std::vector<Case> cases = {
        {"a window", Renderer::DrawMode::EveryFrame, false, false, 10},
        {"headless, nothing asked", Renderer::DrawMode::OnRequest, false, false, 0},
        {"headless, one frame asked", Renderer::DrawMode::OnRequest, true, false, 1},
        {"headless, a screenshot", Renderer::DrawMode::OnRequest, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new display for each case, so the counters start at 0.
        Display display(c.mode);
        ASSERT_TRUE(display.backend.IsOpen());
        const Testing::TempFolder folder;
        display.driver.RunFrames(4);
        if (c.requestFrame) {
            display.renderer.RequestFrame();
        }
        if (c.requestScreenshot) {
            display.renderer.RequestScreenshot(folder / "counted.png");
        }
        // Taken after the request, so that the difference is what the fifth frame alone sent.
        const size_t drawsBefore = display.backend.draws;
        display.driver.RunFrames(1);
        const size_t drawsOfTheFrame = display.backend.draws - drawsBefore;
        display.driver.RunFrames(5);
        EXPECT_EQ(display.backend.frames, c.drawnFrames);
        EXPECT_EQ(display.renderer.FramesDrawn(), c.drawnFrames);
        // With EveryFrame the other nine frames draw too, so the totals below can only match for
        // OnRequest.
        if (c.mode == Renderer::DrawMode::OnRequest) {
            EXPECT_EQ(display.backend.draws, drawsOfTheFrame) << "no draw outside the asked frame";
            // Compares two yes-or-no answers: geometry was sent in the fifth frame exactly when
            // the case expects a drawn frame.
            EXPECT_EQ(drawsOfTheFrame > 0, c.drawnFrames > 0);
        }
        // Shapes are queued again each frame, so a skipped frame that kept them would make the
        // list grow and the next drawn frame show old positions.
        EXPECT_EQ(display.renderer.WorldDraw().Size(), 0u) << "skipped frames keep no shapes";
    }
}

TEST(RendererDrawModeTest, ASkippingDisplayScreenshotsTheFrameItIsOn) {
    Display everyFrame(Renderer::DrawMode::EveryFrame);
    Display onRequest(Renderer::DrawMode::OnRequest);
    ASSERT_TRUE(everyFrame.backend.IsOpen());
    ASSERT_TRUE(onRequest.backend.IsOpen());
    // Both worlds get the same 20 updates, but only the first display draws them. Any state that
    // drawing alone keeps current would make the two pictures differ.
    everyFrame.driver.RunFrames(20);
    onRequest.driver.RunFrames(20);
    const Testing::TempFolder folder;
    const std::filesystem::path reference = folder / "every_frame.png";
    const std::filesystem::path skipped = folder / "on_request.png";
    everyFrame.renderer.RequestScreenshot(reference);
    onRequest.renderer.RequestScreenshot(skipped);
    // The request is met by the next frame, the 21st on both displays.
    everyFrame.driver.RunFrames(1);
    onRequest.driver.RunFrames(1);
    // Compared with true, so both a failed save and an outcome not yet known stop the test before
    // the files are loaded.
    ASSERT_EQ(everyFrame.renderer.LastScreenshotSaved(), true);
    ASSERT_EQ(onRequest.renderer.LastScreenshotSaved(), true);
    EXPECT_EQ(onRequest.renderer.FramesDrawn(), 1u);

    const auto want = ImageFile::Load(reference);
    const auto got = ImageFile::Load(skipped);
    ASSERT_TRUE(want && got);
    ASSERT_EQ(glm::ivec2(got->width, got->height), glm::ivec2(120, 200));
    // The bytes are compared inside EXPECT_TRUE so that a mismatch does not print both buffers,
    // 120 * 200 * 4 = 96000 bytes each.
    EXPECT_TRUE(got->rgba == want->rgba) << "the screenshot differs from a display that drew "
                                            "every frame";
    // And that frame is the 21st: the box sits where the 21st update put it.
    const auto box = onRequest.renderer.Camera().WorldToScreen({-3.0f + 0.2f * 21, 0, 0});
    ASSERT_TRUE(box);
    // The projected centre of the box, cut to a whole pixel. The limits are loose because they
    // only need to tell the red box from the green row and the background.
    const Color centre = got->At(static_cast<int>(box->pixel.x), static_cast<int>(box->pixel.y));
    EXPECT_GT(centre.r, 0.3f);
    EXPECT_LT(centre.g, 0.1f);
}

TEST(RendererDrawModeTest, FramesNotDrawnLeaveTheSimulationAndLayoutAsDrawnOnesDo) {
    Display everyFrame(Renderer::DrawMode::EveryFrame);
    Display onRequest(Renderer::DrawMode::OnRequest);
    // Checks after each frame rather than at the end, since a layout that lags one frame behind
    // would otherwise be hard to tell from a correct one.
    for (int frame = 0; frame < 12; ++frame) {
        SCOPED_TRACE(frame);
        everyFrame.driver.RunFrames(1);
        onRequest.driver.RunFrames(1);
        // The panel was resized in this frame's update; its row must follow before the next.
        EXPECT_EQ(onRequest.row->GetRect().width, onRequest.panel->GetRect().width);
        EXPECT_EQ(onRequest.row->GetRect(), everyFrame.row->GetRect());
        EXPECT_EQ(onRequest.drifter->GetTransform().Position(),
                  everyFrame.drifter->GetTransform().Position());
        EXPECT_EQ(onRequest.world.GetTime().frameCount, everyFrame.world.GetTime().frameCount);
        // The renderer's camera has to be kept up to date in skipped frames as well, because code
        // outside drawing reads it, such as the UI that holds a pointer to it.
        EXPECT_EQ(onRequest.renderer.Camera().position, everyFrame.renderer.Camera().position);
    }
    EXPECT_EQ(onRequest.renderer.FramesDrawn(), 0u);
}

TEST(RendererDrawModeTest, ScreenshotsOfFramesInARowAreAllOnDiskOnceTheRendererGoes) {
    const Testing::TempFolder folder;
    // Filled while the display lives and checked after it is gone.
    std::vector<std::optional<bool>> beforeTheFrame;
    {
        // The inner block ends the display before the files are read, so its destruction has to
        // finish any write still under way.
        Display display(Renderer::DrawMode::OnRequest);
        ASSERT_TRUE(display.backend.IsOpen());
        display.driver.RunFrames(3);
        for (int i = 0; i < 3; ++i) {
            display.renderer.RequestScreenshot(folder / ("frame" + std::to_string(i) + ".png"));
            // Read between the request and its frame. From the second round on, the previous
            // screenshot may already have an outcome, so a new request must clear it to give
            // nullopt here.
            beforeTheFrame.push_back(display.renderer.LastScreenshotSaved());
            display.driver.RunFrames(1);
        }
        // The renderer goes with the last screenshot possibly still being encoded.
    }
    for (const std::optional<bool>& pending : beforeTheFrame) {
        EXPECT_EQ(pending, std::nullopt) << "no outcome before the frame is drawn";
    }
    std::vector<std::vector<uint8_t>> frames;
    for (int i = 0; i < 3; ++i) {
        const auto image = ImageFile::Load(folder / ("frame" + std::to_string(i) + ".png"));
        ASSERT_TRUE(image) << "frame " << i;
        frames.push_back(image->rgba);
    }
    // Each file holds its own frame: the box moved between them.
    EXPECT_NE(frames[0], frames[1]);
    // Neighbouring frames differ by 0.2 units of box movement and 10 units of panel width.
    EXPECT_NE(frames[1], frames[2]);
}

}  // namespace
}  // namespace Engine
