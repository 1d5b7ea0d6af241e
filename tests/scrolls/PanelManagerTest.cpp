// Tests of the global scroll detail panel: created once, reused, view-only and bad requests.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "content/loading/LoadingTemplates.h"
#include "engine/core/LogCapture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "scrolls/PanelManager.h"
#include "scrolls/ScrollData.h"
#include "scrolls/UIScrollPreview.h"
#include "tests/framework/panels/PanelFixture.h"

namespace Quarn::Main {
namespace {

using Events = std::vector<std::string>;

// Drives the panel manager through bus events and checks what appears under the panel parent and
// which loading icon events are recorded. Each request carries the address of a scroll the fixture
// owns, so the scroll a panel shows can be compared by pointer. Creation is spread over later
// frames, so a test sends its requests, calls Settle and only then looks for the panel. The same
// manager and its live panel serve a whole test, which lets later requests prove reuse, renewal or
// a changed button state.
class PanelManagerTest : public Testing::PanelFixture {
protected:
    // The manager's fields are set after AddComponent but before the first Frame, so whatever the
    // component does on that frame finds its parent, template name and template set in place.
    PanelManagerTest() {
        Content::RegisterLoadingTemplates(templates_);
        Engine::SceneObject& root = world_.CreateObject("PanelManager");
        manager_ = &root.AddComponent<PanelManager>();
        manager_->m_panelRoot = panelParent_->GetComponent<Engine::RectTransform>();
        manager_->m_scrollPreviewPrefab = Content::kScrollPreviewTemplate;
        manager_->templates = &templates_;
        fire_.Name = "Fireball";
        fire_.Icon = "scrolls/fireball";
        ice_.Name = "IceSpike";
        ice_.Icon = "scrolls/ice";
        Frame();
    }

    // The argument is a pointer to const ScrollData. A std::any matches by exact type, so a scroll
    // passed by value is another payload and is refused, as the bad argument cases show.
    void Click(const Game::ScrollData& scroll) {
        bus_.Dispatch("ScrollBook_ClickInfoByScroll", Event::EventArgs{&scroll});
    }
    void ViewOnly(const Game::ScrollData& scroll) {
        bus_.Dispatch("ScrollBook_ScrollViewOnly", Event::EventArgs{&scroll});
    }
    // Half a second of driven time covers the creation of a panel, the frames of its open hook and
    // the hiding of the icon.
    void Settle() { driver_.RunSeconds(0.5); }

    std::vector<Game::UIScrollPreview*> Panels() const {
        return panelParent_->GetComponentsInChildren<Game::UIScrollPreview>(true);
    }
    // Call this only when a panel exists, since front() needs a non-empty vector. With two panels
    // the expectation fails, but the first one is still returned.
    Game::UIScrollPreview& Panel() const {
        const auto panels = Panels();
        EXPECT_EQ(panels.size(), 1u);
        return *panels.front();
    }
    // Counts the active controls: 4 gives true and 0 gives false. A mixed state such as 2 records
    // a failure and also gives false, so half-hidden buttons can't pass as hidden ones.
    static bool ButtonsShown(const Game::UIScrollPreview& panel) {
        const Engine::SceneObject* controls[] = {&panel.m_equipBtn->GetSceneObject(),
                                                 &panel.m_upgradeBtn->GetSceneObject(),
                                                 panel.m_leftBtn.Get(), panel.m_rightBtn.Get()};
        int shown = 0;
        for (const Engine::SceneObject* control : controls) {
            shown += control->ActiveSelf() ? 1 : 0;
        }
        EXPECT_TRUE(shown == 0 || shown == 4) << "the four book buttons go together";
        return shown == 4;
    }

    PanelManager* manager_ = nullptr;
    Game::ScrollData fire_;
    Game::ScrollData ice_;
};

TEST_F(PanelManagerTest, ThePanelIsCreatedOnceInsideLoadingEventsAndThenReused) {
    Click(fire_);
    // No frame has run since the click, so the icon must be raised within the dispatch itself and
    // not when the creation gets going.
    EXPECT_EQ(icon_.events, Events{"ShowLoadingIcon"});
    Settle();
    EXPECT_EQ(icon_.events, (Events{"ShowLoadingIcon", "HideLoadingIcon"}));
    Game::UIScrollPreview& panel = Panel();
    EXPECT_TRUE(panel.IsOpen());
    EXPECT_EQ(panel.Shown(), &fire_);
    EXPECT_TRUE(ButtonsShown(panel));
    EXPECT_NE(panel.m_scrollName->GetText().find("Scroll_Fireball_Name"), std::string::npos);
    EXPECT_EQ(panel.m_scrollIcon->SpriteKey(), "scrolls/fireball");

    panel.ClosePanel();
    Settle();
    // The first opening left two icon events here; without clearing them the check for a silent
    // reuse would fail.
    icon_.events.clear();
    Click(ice_);
    EXPECT_TRUE(icon_.events.empty()) << "a live panel is reused without loading";
    Settle();
    // Equal addresses prove the second click filled the existing panel and did not replace it with
    // a new one.
    EXPECT_EQ(&Panel(), &panel);
    EXPECT_TRUE(panel.IsOpen());
    EXPECT_EQ(panel.Shown(), &ice_);
    EXPECT_NE(panel.m_scrollDesc->GetText().find("Scroll_IceSpike_Desc"), std::string::npos);
}

TEST_F(PanelManagerTest, RequestsDuringTheCreationShareOnePanel) {
    Click(fire_);
    // All three requests arrive before a frame runs. The middle one is view-only and the last is
    // ordinary, so visible buttons show that the last request settles the mode as well as the
    // scroll.
    ViewOnly(ice_);
    Click(ice_);
    Settle();
    ASSERT_EQ(Panels().size(), 1u);
    EXPECT_EQ(Panel().Shown(), &ice_) << "the last request wins";
    EXPECT_TRUE(ButtonsShown(Panel()));
    EXPECT_EQ(icon_.events, (Events{"ShowLoadingIcon", "HideLoadingIcon"}));
}

TEST_F(PanelManagerTest, ViewOnlyHidesTheBookButtonsUntilTheNextOrdinaryOpening) {
    // First view-only opening: the panel's own open hook runs a frame later and must not
    // bring the buttons back.
    ViewOnly(fire_);
    Settle();
    Game::UIScrollPreview& panel = Panel();
    EXPECT_TRUE(panel.IsOpen());
    EXPECT_FALSE(ButtonsShown(panel));

    // The reference taken above stays valid because an ordinary click on a live panel reuses it.
    Click(ice_);
    Settle();
    EXPECT_TRUE(ButtonsShown(panel));

    ViewOnly(fire_);  // on the live panel the hook runs at once
    Settle();
    EXPECT_FALSE(ButtonsShown(panel));
    EXPECT_EQ(panel.Shown(), &fire_);
}

TEST_F(PanelManagerTest, ADestroyedPanelIsCreatedAgain) {
    Click(fire_);
    Settle();
    // The frame after Destroy completes the removal. The manager must then see that its earlier
    // panel is gone and take the creation path, which the fresh pair of icon events proves.
    Panel().GetSceneObject().Destroy();
    Frame();
    EXPECT_TRUE(Panels().empty());
    icon_.events.clear();
    Click(ice_);
    Settle();
    EXPECT_EQ(icon_.events, (Events{"ShowLoadingIcon", "HideLoadingIcon"}));
    EXPECT_EQ(Panel().Shown(), &ice_);
}

TEST_F(PanelManagerTest, BadArgumentsOnlyWriteTheConsoleError) {
    const Game::ScrollData* none = nullptr;
    // The cases are no argument, an int, a string, a scroll by value and a null pointer. The null
    // is a typed variable because a bare nullptr would be stored as another type and never reach
    // the null check.
    const std::vector<Event::EventArgs> bad = {
        {}, {42}, {std::string("Fireball")}, {fire_}, {none}};
    for (const char* event : {"ScrollBook_ClickInfoByScroll", "ScrollBook_ScrollViewOnly"}) {
        for (size_t i = 0; i < bad.size(); ++i) {
            SCOPED_TRACE(testing::Message() << event << " case " << i);
            // A new capture for each round keeps the count at exactly one error per request, over
            // five payloads and two events.
            Engine::LogCapture log;
            Event::EventArgs args = bad[i];
            bus_.Dispatch(event, args);
            Settle();
            EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
            EXPECT_TRUE(
                log.Contains(Engine::LogLevel::Error, "Invalid arguments for ShowScrollPanel"));
            EXPECT_TRUE(icon_.events.empty());
            EXPECT_TRUE(Panels().empty());
        }
    }
}

TEST_F(PanelManagerTest, AFailedCreationIsReportedAndHidesTheIcon) {
    // The name is changed before the first request. The icon is already showing when the creation
    // fails, so the failure path has to hide it too.
    manager_->m_scrollPreviewPrefab = "NoSuchPanel";
    Engine::LogCapture log;
    Click(fire_);
    Settle();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "NoSuchPanel"));
    EXPECT_EQ(icon_.events, (Events{"ShowLoadingIcon", "HideLoadingIcon"}));
    EXPECT_TRUE(Panels().empty());
}

TEST_F(PanelManagerTest, ADestroyedManagerNoLongerHearsTheBus) {
    manager_->GetSceneObject().Destroy();
    Frame();
    // A handler left on the bus would be called on a destroyed component at the next request.
    EXPECT_EQ(bus_.HandlerCount("ScrollBook_ClickInfoByScroll"), 0u);
    EXPECT_EQ(bus_.HandlerCount("ScrollBook_ScrollViewOnly"), 0u);
}

}  // namespace
}  // namespace Quarn::Main
