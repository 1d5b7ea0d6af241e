// The lobby as the game builds it, drawn offscreen: a screenshot on demand, kept under
// QUARN_LOBBY_SHOTS when that is set, to be looked at.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/DisplayStack.h"
#include "engine/render/ImageFile.h"
#include "engine/ui/UiSystem.h"
#include "framework/panels/UIPanel.h"
#include "tests/economy/progression/ProgressionFixture.h"
#include "tests/support/LayoutCheck.h"

namespace Quarn::Testing {

class LookFixture : public ProgressionFixture {
protected:
    void OnBuilt() override {
        display_ = std::make_unique<Main::DisplayStack>(
            World(), true, std::filesystem::path(QUARN_SOURCE_DIR) / "data");
    }
    void TearDown() override {
        display_.reset();
        ProgressionFixture::TearDown();
    }
    /// Draws the next frame into a PNG named after name and gives its path.
    std::filesystem::path Shoot(const std::string& name) {
        const std::filesystem::path path = root / "home" / "screenshots" / (name + ".png");
        display_->RequestScreenshot(path);
        driver->RunFrames(1);
        display_->WaitForScreenshots();
        if (const char* keep = std::getenv("QUARN_LOBBY_SHOTS");
            keep != nullptr && std::filesystem::exists(path)) {
            std::filesystem::create_directories(keep);
            std::filesystem::copy_file(path, std::filesystem::path(keep) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        return path;
    }
    /// Every fault of the layout check on the screen, its texts' contrast read from the shot.
    static void ExpectTidy(Engine::SceneObject& screen, const std::string& name,
                           const std::filesystem::path& shotPath) {
        EXPECT_FALSE(ShownControls({&screen}, {}).empty()) << name;
        const std::optional<Engine::PixelImage> shot = Engine::ImageFile::Load(shotPath);
        EXPECT_TRUE(shot.has_value()) << name << ": no screenshot";
        for (const std::string& line : LayoutFaults(*Engine::UiSystem::For(screen.GetWorld()),
                                                    {&screen}, shot ? &*shot : nullptr)) {
            ADD_FAILURE() << name << ": " << line;
        }
    }
    /// The panel the hub has open, if any.
    UI::UIPanel* OpenPanel() {
        Engine::SceneObject* panels = Object("Panels");
        UI::UIPanel* open = nullptr;
        for (Engine::SceneObject* child : panels->Children()) {
            auto* panel = child->GetComponent<UI::UIPanel>();
            open = panel != nullptr && panel->IsOpen() ? panel : open;
        }
        return open;
    }

    std::unique_ptr<Main::DisplayStack> display_;
};

}  // namespace Quarn::Testing
