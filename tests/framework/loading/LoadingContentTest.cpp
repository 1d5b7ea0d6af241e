// Tests of the start scene's loading and global panel objects as the content builds them.
#include <gtest/gtest.h>

#include "content/loading/LoadingObjects.h"
#include "content/loading/LoadingTemplates.h"
#include "framework/loading/LoadingManager.h"
#include "framework/notifier/DiscordNotifier.h"
#include "scrolls/PanelManager.h"
#include "scrolls/ScrollData.h"
#include "scrolls/UIScrollPreview.h"
#include "tests/framework/panels/PanelFixture.h"

namespace Quarn::Main {
namespace {

// Builds the loading icon, panel manager and notifier through the content builders and checks that
// the wired objects respond to bus events. The tests put objects into the active scene, run a
// frame so they can start and register handlers, then dispatch events by name and step time before
// looking at the result. The world, bus, driver and templates come from the panel fixture.
class LoadingContentTest : public Testing::PanelFixture {
protected:
    Engine::Scene& Scene() { return world_.GetSceneManager().ActiveScene(); }
};

TEST_F(LoadingContentTest, TheBuiltLoadingIconCoversTheScreenAndUnlocksAfterFiveSeconds) {
    Engine::SceneObject& root = Content::BuildLoadingManager(Scene());
    auto* manager = root.GetComponent<LoadingManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->loadingIconObj);
    ASSERT_TRUE(manager->loadingObjBtn);
    EXPECT_EQ(root.Parent(), nullptr) << "a root object, kept across loads";
    EXPECT_FALSE(manager->IsShown());
    Frame();

    bus_.Dispatch("ShowLoadingIcon");
    Frame();
    EXPECT_TRUE(manager->IsShown());
    const auto* overlay = manager->loadingIconObj->GetComponent<Engine::RectTransform>();
    EXPECT_EQ(overlay->Size(), glm::vec2(1080.0f, 1920.0f));
    EXPECT_FALSE(manager->loadingObjBtn->Interactable());
    // The extra 0.1 s carries the clock past the five-second time-out, so the check does not
    // depend on which frame lands exactly on it.
    driver_.RunSeconds(5.1);
    EXPECT_TRUE(manager->loadingObjBtn->Interactable());
    manager->loadingObjBtn->Click();
    EXPECT_FALSE(manager->IsShown()) << "a press after the time-out takes the icon down";

    // A second manager (a start scene loaded twice) removes itself without a second handler.
    Content::BuildLoadingManager(Scene());
    // The count is read only after a frame, because a manager registers its handlers when it
    // starts, not when it is built.
    Frame();
    EXPECT_EQ(bus_.HandlerCount("ShowLoadingIcon"), 2u) << "the fixture's listener and one manager";
}

TEST_F(LoadingContentTest, TheBuiltPanelManagerOpensTheScrollPanelOnItsCanvas) {
    Content::RegisterLoadingTemplates(templates_);
    Engine::SceneObject& root = Content::BuildPanelManager(Scene(), &templates_);
    Content::BuildDiscordNotifier(Scene());
    Frame();
    Game::ScrollData scroll;
    scroll.Name = "Fireball";
    // The event carries the address of the local scroll, so it must stay alive while the panel
    // shows it. The pointer comparison below proves that the panel refers to this very object.
    bus_.Dispatch("ScrollBook_ClickInfoByScroll", Event::EventArgs{&scroll});
    driver_.RunSeconds(0.5);
    auto* panel = root.GetComponentInChildren<Game::UIScrollPreview>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_EQ(panel->Shown(), &scroll);
    EXPECT_EQ(bus_.HandlerCount("NotifyDiscord_Error"), 1u);
}

}  // namespace
}  // namespace Quarn::Main
