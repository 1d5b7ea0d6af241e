// Tests of how the lobby looks: the game's own lobby scene drawn offscreen, its page bar's
// icons and the unlock announcement a new player sees after the first run (the PNGs are kept under
// QUARN_LOBBY_SHOTS when that is set, to be looked at).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/DisplayStack.h"
#include "app/MainManager.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ImageFile.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "lobby/MainPanelController.h"
#include "lobby/pages/LobbyDownBarBtn.h"
#include "lobby/pages/UIMainControl.h"
#include "lobby/unlock/UnlockPanel.h"
#include "tests/app/AppFixture.h"

namespace Quarn::Testing {
namespace {

// Puts the app, with a display attached, into the lobby a player meets after a first run, then
// checks components of the live scene and draws frames of it. SetUp builds the app, attaches the
// display, passes an empty login and writes the progress into the save before the lobby loads,
// because the unlock announcement depends on that progress. The tests search the active scene for
// components and let frames run where a panel needs time to open. Shoot works on the display that
// SetUp created.
class LobbyLookTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        const std::filesystem::path source = std::filesystem::path(QUARN_SOURCE_DIR) / "data";
        // The folder is emptied first: a recursive copy without an overwrite option reports an
        // error when a target file already exists.
        std::filesystem::remove_all(root / "data" / "localization");
        std::filesystem::copy(source / "localization", root / "data" / "localization",
                              std::filesystem::copy_options::recursive);
        Build();
        // The display is built on the world that Build() sets up, so it cannot be created any
        // earlier.
        display_ = std::make_unique<Main::DisplayStack>(World(), true, source);
        app->Start();
        World().GetSceneManager().RegisterScene("Login", [](Engine::Scene&) {});
        ASSERT_TRUE(RunUntilScene("Login"));
        // InitSave has to come before CurrentSave() is used below, and the score has to be set
        // before the lobby loads and looks at it.
        Main::MainManager::Instance()->GameSaveManager()->InitSave();
        // Back from the first run, which reached the distance that opens the gold upgrades.
        Common::GameSaveManager::CurrentSave()->StageBestScore.Set("Normal", 1);
        World().GetSceneManager().LoadScene("Lobby");
        ASSERT_TRUE(RunUntilScene("Lobby"));
    }
    void TearDown() override {
        // The display was constructed on the app's world, so it is destroyed before the base class
        // takes the app down.
        display_.reset();
        AppFixture::TearDown();
    }

    /// Draws the next frame into <home>/screenshots/<name>.png; whether it was written.
    bool Shoot(const std::string& name) {
        const std::filesystem::path path = root / "home" / "screenshots" / (name + ".png");
        // The order matters: the request is placed first, the next frame is drawn for it, and the
        // wait lets the file be finished before its existence is tested.
        display_->RequestScreenshot(path);
        driver->RunFrames(1);
        display_->WaitForScreenshots();
        if (!std::filesystem::exists(path)) {
            return false;
        }
        if (const char* keep = std::getenv("QUARN_LOBBY_SHOTS"); keep != nullptr) {
            std::filesystem::create_directories(keep);
            std::filesystem::copy_file(path, std::filesystem::path(keep) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        return true;
    }

    // Asks the root objects in order and returns the first match, or null when no root has the
    // component at or under it.
    template <class T>
    T* Find() {
        for (Engine::SceneObject* object : World().GetSceneManager().ActiveScene().RootObjects()) {
            if (T* found = object->GetComponentInChildren<T>(true)) {
                return found;
            }
        }
        return nullptr;
    }

    // Empty texts are kept in the result, so its size is the number of Text components found and
    // not the number of visible words.
    static std::vector<std::string> TextsUnder(const Engine::SceneObject& object) {
        std::vector<std::string> texts;
        for (const Engine::Text* text : object.GetComponentsInChildren<Engine::Text>(true)) {
            texts.push_back(text->GetText());
        }
        return texts;
    }

    // The rectangle of an element in its canvas' space: min and max corners.
    static std::pair<glm::vec2, glm::vec2> Bounds(const Engine::SceneObject& object) {
        // Two opposite corners describe the rectangle only while the element is not rotated. The
        // object must have a RectTransform, as the result is used unchecked.
        glm::vec2 corners[4];
        object.GetComponent<Engine::RectTransform>()->GetRootCorners(corners);
        return {corners[0], corners[2]};
    }

    std::unique_ptr<Main::DisplayStack> display_;
};

TEST_F(LobbyLookTest, EveryPageButtonShowsItsOwnIconGlyph) {
    auto* control = Find<Lobby::UIMainControl>();
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(control->m_downBarBtns.size(), 6u);
    // A set drops duplicates: if two of the six pages used the same glyph, its size would be 5.
    std::set<std::string> glyphs;
    for (const auto& button : control->m_downBarBtns) {
        ASSERT_TRUE(button);
        const std::vector<std::string> texts = TextsUnder(button->iconImage->GetSceneObject());
        ASSERT_EQ(texts.size(), 1u) << "one glyph per icon";
        EXPECT_FALSE(texts[0].empty());
        glyphs.insert(texts[0]);
    }
    EXPECT_EQ(glyphs.size(), 6u) << "no two pages share an icon";
    // The picture is loaded back only if a file was written; without one, the glyph checks above
    // are the whole result.
    if (Shoot("lobby_bar")) {
        const auto image = Engine::ImageFile::Load(root / "home" / "screenshots" / "lobby_bar.png");
        ASSERT_TRUE(image);
    }
}

TEST_F(LobbyLookTest, TheUnlockAnnouncementShowsALockBesideTheIconAndNoLockWord) {
    // A new player is told of the gold enhancement when back from the first run.
    ASSERT_TRUE(driver->RunUntil(
        [this] {
            // Checked from the outside in, because the hub may not be found yet and its panel
            // stays empty until it is loaded.
            auto* hub = Find<Main::MainPanelController>();
            return hub != nullptr && hub->m_UnlockPanel && hub->m_UnlockPanel->IsOpen();
        },
        120));
    driver->RunFrames(30);
    // Both pointers can be followed without a check, since the wait above ended with the hub found
    // and its panel open.
    Lobby::UnlockPanel& panel = *Find<Main::MainPanelController>()->m_UnlockPanel;
    for (const std::string& text : TextsUnder(panel.GetSceneObject())) {
        // The search is case-sensitive: "LOCK" and "UNLOCK" are both rejected, while "Unlock"
        // passes.
        EXPECT_EQ(text.find("LOCK"), std::string::npos) << text;
    }
    ASSERT_TRUE(panel.m_lockObj);
    EXPECT_TRUE(panel.m_lockObj->ActiveInHierarchy()) << "the system was locked until now";
    const auto [iconMin, iconMax] = Bounds(panel.m_icon->GetSceneObject());
    const auto [lockMin, lockMax] = Bounds(*panel.m_lockObj);
    // Two upright rectangles are apart when one ends before the other begins on at least one axis.
    // Touching edges count as apart: an icon spanning x 0 to 100 and a lock starting at x 100
    // pass.
    const bool apart = lockMin.x >= iconMax.x || lockMax.x <= iconMin.x || lockMin.y >= iconMax.y ||
                       lockMax.y <= iconMin.y;
    EXPECT_TRUE(apart) << "the lock symbol covers no part of the icon";
    Shoot("lobby_unlock");
}

}  // namespace
}  // namespace Quarn::Testing
