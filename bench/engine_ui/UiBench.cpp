// UI layout, hit testing and software-rendered frames at phone resolution.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/input/Input.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"

namespace {

using namespace Engine;

// Member order is part of the setup: ui is built from world, input, fonts and sprites, so it has
// to be declared after them, and it is destroyed before them. root and panels are plain pointers
// to components of objects created in world and are good only while those objects exist.
struct Screen {
    World world;
    Input input;
    FontLibrary fonts;
    SpriteLibrary sprites{std::filesystem::path(QUARN_SOURCE_DIR) / "data" / "sprites"};
    UiSystem ui{world, input, fonts, sprites};
    RectTransform* root = nullptr;
    std::vector<RectTransform*> panels;

    // Nothing here adds a RectTransform to the canvas object, so root relies on Canvas bringing
    // one with it. Build and the forced rebuild both dereference root without a check.
    Screen() {
        ui.SetScreenSize({1080, 1920});
        SceneObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        root = canvas.GetComponent<RectTransform>();
    }

    // The parent is given at creation, so the new object is already under it when its
    // RectTransform is added and sized.
    RectTransform& Rect(const char* name, RectTransform& parent, glm::vec2 pos, glm::vec2 size) {
        SceneObject& o = world.CreateObject(name, &parent.GetSceneObject());
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchoredPosition(pos);
        rt.SetSizeDelta(size);
        return rt;
    }

    // columns x rows panels, each a grid of cells; every cell an image with a button.
    void Build(int panelCount, int cellsPerPanel, int textEvery) {
        // Counts cells across all panels, so the spacing of texts runs on over panel borders. With
        // 10 panels of 49 cells and textEvery 5, cells 0, 5, up to 485 become texts: 98 of 490.
        int made = 0;
        for (int p = 0; p < panelCount; ++p) {
            // Four columns 270 apart, from -405 to 405, and six rows 330 apart, from 800 down to
            // -850. The row wraps after 24 panels: panel 24 gives 24 / 4 % 6 = 0 and lands on
            // panel 0, so a build of 40 panels stacks the last 16 over the first 16.
            const glm::vec2 pos(-405.0f + 270.0f * static_cast<float>(p % 4),
                                800.0f - 330.0f * static_cast<float>(p / 4 % 6));
            RectTransform& panel = Rect("panel", *root, pos, {260, 320});
            panel.GetSceneObject().AddComponent<Image>().SetColor(Color::FromBytes(30, 40, 60));
            auto& grid = panel.GetSceneObject().AddComponent<GridLayoutGroup>();
            // The 260 x 320 panel less its padding leaves 252 x 312. Six columns need 6 * 40 + 5 *
            // 2 = 250 and twelve rows need 12 * 24 + 11 * 2 = 310, so there is room for 72 cells,
            // more than the 50 the benchmarks ask for.
            grid.cellSize = {40, 24};
            grid.spacing = {2, 2};
            grid.padding = Padding{4, 4, 4, 4};
            for (int c = 0; c < cellsPerPanel; ++c, ++made) {
                RectTransform& cell = Rect("cell", panel, {0, 0}, {40, 24});
                // The test for a positive textEvery comes first because it guards the modulo
                // against zero; passing 0 makes every cell an image with a button.
                if (textEvery > 0 && made % textEvery == 0) {
                    auto& t = cell.GetSceneObject().AddComponent<Text>();
                    t.SetText("<b>" + std::to_string(made) + "</b>");
                    t.SetFontSize(16);
                } else {
                    // The cast wraps the red value at 256, so neighbouring cells differ in colour:
                    // cell 6 gets 222 and cell 7 gets 259 - 256 = 3.
                    cell.GetSceneObject().AddComponent<Image>().SetColor(
                        Color::FromBytes(static_cast<uint8_t>(made * 37), 120, 200));
                    cell.GetSceneObject().AddComponent<Button>();
                }
            }
            panels.push_back(&panel);
        }
    }
};

// A 2,000-widget screen: 40 panels of 50 cells. Each iteration changes one panel's size (so
// the layout is dirty), rebuilds, gathers and hit-tests ten points.
void BM_LayoutAndHitTest2000Widgets(benchmark::State& state) {
    Screen screen;
    screen.Build(40, 50, 0);
    // The first layout of the new screen is done before the loop, so the timed iterations carry
    // only the cost of one changed panel.
    screen.ui.UpdateLayout();
    int hits = 0;
    float grow = 0.0f;
    for (auto _ : state) {
        // Runs 1, 2, up to 11 and then back to 0, so the value differs from the previous one in
        // every iteration and the new size is a real change. The width stays between 260 and 271.
        grow = grow > 10.0f ? 0.0f : grow + 1.0f;
        screen.panels[0]->SetSizeDelta({260.0f + grow, 320.0f});
        screen.ui.UpdateLayout();
        // The ten points run down a diagonal from (100, 300) to (910, 1560), all inside the 1080 x
        // 1920 screen.
        for (int i = 0; i < 10; ++i) {
            hits += screen.ui.Raycast({100.0f + 90.0f * static_cast<float>(i),
                                       300.0f + 140.0f * static_cast<float>(i)}) != nullptr;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["widgets"] = static_cast<double>(screen.ui.EntryCount());
}
BENCHMARK(BM_LayoutAndHitTest2000Widgets)->Unit(benchmark::kMicrosecond);

// The same screen laid out from scratch each iteration (every group and cell), then gathered
// and hit-tested: the cost after a screen-size change or on a screen's first frame.
void BM_FullLayoutAndHitTest2000Widgets(benchmark::State& state) {
    Screen screen;
    screen.Build(40, 50, 0);
    screen.ui.UpdateLayout();
    int hits = 0;
    for (auto _ : state) {
        // No size changes in this loop, so UpdateLayout alone would not repeat the whole layout;
        // the rebuild is forced from the canvas root down.
        LayoutRebuilder::ForceRebuildLayoutImmediate(*screen.root);
        screen.ui.UpdateLayout();
        for (int i = 0; i < 10; ++i) {
            hits += screen.ui.Raycast({100.0f + 90.0f * static_cast<float>(i),
                                       300.0f + 140.0f * static_cast<float>(i)}) != nullptr;
        }
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_FullLayoutAndHitTest2000Widgets)->Unit(benchmark::kMicrosecond);

// One 1080x1920 frame in the software renderer: 200 shaded world shapes and 500 widgets (one in
// five a text), drawn and presented.
void BM_SoftwareFrame1080x1920(benchmark::State& state) {
    SdlBackend backend(SdlBackend::Options{"bench", 1080, 1920, true});
    if (!backend.IsOpen()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    // Declared after the backend and before the renderer, which is given this screen's world,
    // sprites and fonts and so must be destroyed first.
    Screen screen;
    screen.Build(10, 49, 5);
    // Replaces the size set in the constructor with the one the backend reports, so the interface
    // is laid out for the surface it is drawn on.
    screen.ui.SetScreenSize(backend.OutputSize());
    Renderer renderer(screen.world, backend, screen.sprites, screen.fonts);
    renderer.Camera().position = {0, 8, -12};
    renderer.Camera().LookAt({0, 0, 10});
    // The overlay holds screen by reference, so screen must outlive every RenderFrame call.
    renderer.AddOverlay([&screen](RenderBackend& b) { screen.ui.Draw(b); });
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) {
            // Ten columns at x -4.5 to 4.5 and twenty rows at z 0 to 38. Shape 37 stands at x 2.5,
            // z 6. As a row has an even number of shapes, boxes and spheres form alternating
            // columns.
            const glm::vec3 p(static_cast<float>(i % 10) - 4.5f, 0.5f,
                              static_cast<float>(i / 10) * 2.0f);
            if (i % 2 == 0) {
                // glm::quat takes w first, so (1, 0, 0, 0) is the identity rotation.
                renderer.WorldDraw().AddBox(p, {0.4f, 0.4f, 0.4f}, glm::quat(1, 0, 0, 0),
                                            Color{0.8f, 0.3f, 0.2f, 1});
            } else {
                renderer.WorldDraw().AddSphere(p, 0.4f, Color{0.2f, 0.6f, 0.9f, 1});
            }
        }
        renderer.RenderFrame();
    }
    state.counters["widgets"] = static_cast<double>(screen.ui.EntryCount() - 10);
    state.counters["glyph_textures"] = static_cast<double>(screen.fonts.RenderedGlyphCount());
}
BENCHMARK(BM_SoftwareFrame1080x1920)->Unit(benchmark::kMillisecond);

}  // namespace
