// How every lobby page and panel looks as a player opens it, drawn offscreen from the game's
// lobby scene: the shared layout check finds no fault on it (the
// PNGs are kept under QUARN_LOBBY_SHOTS when that is set, to be looked at).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "app/DisplayStack.h"
#include "app/MainManager.h"
#include "economy/enhance/EnhanceGoldPanel.h"
#include "economy/enhance/UIEnhanceGold.h"
#include "economy/questpanel/LevelUpPanel.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/widgets/Toggle.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/events/SubscriptionList.h"
#include "framework/panels/UIPanel.h"
#include "framework/tables/EnhanceGoldConfig.h"
#include "framework/values/NumberFormat.h"
#include "tests/lobby/look/LookFixture.h"
#include "tests/support/LayoutCheck.h"

namespace Quarn::Testing {
namespace {

// Enters the lobby with a save, drives it mostly by button presses, lets frames run until the
// screen has settled, and then judges what is on it. Most tests hand a screen's root object and a
// fresh screenshot to ExpectTidy; the shot must come first, because taking it draws one more
// frame. Where exact placement matters, Placed turns an object into its horizontal span, and the
// tests compare such spans with text widths and fixed gaps. BuyGold and ExpectValuesSideBySide
// share that work between the two gold result tests, which must switch the fast toggle on before
// they buy.
class LobbyPanelsLookTest : public LookFixture {
protected:
    /// Buys one gold enhancement in fast mode and gives the result panel once it has opened.
    Lobby::EnhanceGoldPanel& BuyGold() {
        // This does not choose the mode itself: a caller taps FastToggle once beforehand, and
        // closes an earlier result before buying again.
        Buy("UpgradeButton");
        driver->RunFrames(10);
        auto* result = Find<Lobby::EnhanceGoldPanel>();
        EXPECT_TRUE(result != nullptr && result->IsOpen());
        return *result;
    }
    /// Where the result's row shows a value or the arrow, in canvas units.
    struct Span {
        // Left and right edges only; nothing here measures height.
        float min = 0.0f;
        float max = 0.0f;
    };
    static Span Placed(const Engine::SceneObject& root, const Engine::SceneObject& object) {
        // The cast is needed because ShownControls takes pointers to non-const objects, while this
        // lookup only reads the positions it gives back.
        for (const PlacedControl& control :
             ShownControls({const_cast<Engine::SceneObject*>(&root)}, {})) {
            // Matched by address, so another control with the same name cannot be taken for this
            // one.
            if (control.object == &object) {
                return {control.min.x, control.max.x};
            }
        }
        // A hidden object fails the test here, and the empty span returned lets the caller's
        // remaining comparisons still run and report.
        ADD_FAILURE() << object.Name() << " is not shown";
        return {};
    }
    /// The row's values as wide as their texts (up to their limit), the arrow between them at
    /// the row's spacing, and the whole centred on the row.
    void ExpectValuesSideBySide(Lobby::EnhanceGoldPanel& result, bool withOld) {
        Engine::SceneObject& panel = result.GetSceneObject();
        Engine::Text& newValue = *result.m_newValue;
        const Span shown = Placed(panel, newValue.GetSceneObject());
        // A text that prefers 120 units must be 120 wide, and one that prefers 420 must stop at
        // 300. Half a unit of difference is allowed for rounding.
        EXPECT_NEAR(shown.max - shown.min, std::min(newValue.PreferredWidth(), 300.0f), 0.5f);
        // The whole starts as the new value alone. With an old value its left edge moves to that
        // one's, so it spans old value, gap, arrow, gap and new value; the right edge stays the
        // new value's in both cases.
        Span whole = shown;
        if (withOld) {
            Engine::Text& oldValue = *result.m_oldValue;
            const Span old = Placed(panel, oldValue.GetSceneObject());
            const Span arrow = Placed(panel, *result.m_midArrow);
            EXPECT_NEAR(old.max - old.min, std::min(oldValue.PreferredWidth(), 300.0f), 0.5f);
            EXPECT_NEAR(arrow.min - old.max, 24.0f, 0.5f) << "the old value, then the arrow";
            EXPECT_NEAR(shown.min - arrow.max, 24.0f, 0.5f) << "the arrow, then the new value";
            whole.min = old.min;
        } else {
            // Without an old value, both it and the arrow have to be switched off themselves, and
            // they are not looked up with Placed, which would fail on a hidden object.
            EXPECT_FALSE(result.m_oldValue->GetSceneObject().ActiveSelf());
            EXPECT_FALSE(result.m_midArrow->ActiveSelf());
        }
        // The panel's button sits at the middle of its frame.
        Engine::SceneObject* row = Object("Values");
        ASSERT_NE(row, nullptr);
        // Searched from the row's own parent, so the button measured belongs to the same frame as
        // the values.
        Engine::SceneObject* ok = row->Parent()->FindChild("OK");
        ASSERT_NE(ok, nullptr);
        const Span middle = Placed(panel, *ok);
        // Compares midpoints, so the two widths may differ: values from 100 to 300 and a button
        // from 180 to 220 both have their middle at 200.
        EXPECT_NEAR((whole.min + whole.max) / 2.0f, (middle.min + middle.max) / 2.0f, 0.5f)
            << "centred on the panel";
    }
};

TEST_F(LobbyPanelsLookTest, EveryPageKeepsItsControlsApartAndItsTextsInside) {
    Enter([](Common::GameSave& save) { save.Currency_Gem.Set(12345, "Test"); });
    struct Shot {
        const char* button;
        const char* page;
    };
    const Shot shots[] = {{"StoreButton", "StorePage"},
                          {"SettingsButton", "SettingsPage"},
                          {"EnhanceButton", "EnhancePage"},
                          {"ChallengeButton", "ChallengePage"},
                          {"ScrollBookButton", "ScrollBookPage"}};
    // No page is closed between turns, so each button has to work from the page the turn before
    // left open.
    for (const Shot& shot : shots) {
        Press(shot.button);
        driver->RunFrames(20);
        Engine::SceneObject* page = Object(shot.page);
        ASSERT_NE(page, nullptr) << shot.page;
        // Checks the parents too: a page that is active itself under an inactive parent would not
        // be seen.
        ASSERT_TRUE(page->ActiveInHierarchy()) << shot.page;
        // Shoot runs as an argument, before the body of ExpectTidy, so the positions are read
        // after the frame in the picture has been drawn.
        ExpectTidy(*page, shot.page, Shoot(shot.page));
    }
}

TEST_F(LobbyPanelsLookTest, EveryPanelKeepsItsControlsApartAndItsTextsInside) {
    Enter([](Common::GameSave& save) { save.Currency_Gem.Set(12345, "Test"); });
    struct Shot {
        const char* name;
        // A function rather than a button name, because the mastery panel is opened by a bus
        // message and the others by two presses.
        std::function<void()> open;
    };
    const auto press = [this](const char* page, const char* button) {
        // The inner function runs long after press has returned, so it keeps its own copies of the
        // two pointers. They point to string literals, which stay valid.
        return [this, page, button] {
            Press(page);
            Press(button);
        };
    };
    // The first press selects the page that carries the second button, so an entry does not depend
    // on where the one before it ended.
    const Shot shots[] = {
        {"black-market", press("StoreButton", "BlackMarketButton")},
        {"scroll-store", press("StoreButton", "ScrollStoreButton")},
        {"stamina", press("BattleButton", "AddStaminaButton")},
        {"vip-cards", press("BattleButton", "VipCardButton")},
        {"sale-pack", press("BattleButton", "PackButton")},
        {"rename", press("BattleButton", "RenameButton")},
        {"story-ranks", press("BattleButton", "StoryRankButton")},
        {"tower-ranks", press("BattleButton", "TowerRankButton")},
        {"quests", press("BattleButton", "QuestButton")},
        {"pets", press("BattleButton", "PetButton")},
        {"settings", press("SettingsButton", "SettingsPanelButton")},
        {"language", press("SettingsButton", "Language")},
        {"transfer", press("SettingsButton", "Transfer")},
        {"mastery", [] { Bus::Send<Bus::OpenMasteryPanel>(std::string("Bow")); }},
    };
    for (const Shot& shot : shots) {
        shot.open();
        driver->RunFrames(40);
        // Found by being open rather than by name, which works only while no other panel is open.
        UI::UIPanel* panel = OpenPanel();
        ASSERT_NE(panel, nullptr) << shot.name;
        ExpectTidy(panel->GetSceneObject(), shot.name, Shoot(shot.name));
        panel->ClosePanel();
        driver->RunFrames(40);
        // Stops the test at once, since a panel left open could be mistaken for the next entry's.
        ASSERT_EQ(OpenPanel(), nullptr) << shot.name << " closes";
    }
}

TEST_F(LobbyPanelsLookTest, TheGoldPagesFastToggleShowsWhichWayItIsSet) {
    Enter();
    Press("EnhanceButton");
    driver->RunFrames(5);
    Engine::SceneObject* fast = Object("FastToggle");
    ASSERT_NE(fast, nullptr);
    auto* toggle = fast->GetComponent<Engine::Toggle>();
    ASSERT_NE(toggle, nullptr);
    struct Step {
        bool on;
        const char* shot;
    };
    // The starting state matters: the steps below expect the first tap to switch on and the second
    // to switch off.
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_TRUE(Object("FastOff")->ActiveSelf());
    EXPECT_FALSE(Object("FastOn")->ActiveSelf());
    // Each tap flips the toggle, and its marks follow.
    for (const Step step : {Step{true, "gold-fast-on"}, Step{false, "gold-fast-off"}}) {
        SCOPED_TRACE(step.shot);
        Engine::PointerEventData tap;
        // Calls the toggle's handler directly, so this covers what a tap does and not whether the
        // pointer would hit it.
        toggle->OnPointerClick(tap);
        driver->RunFrames(2);
        Shoot(step.shot);
        EXPECT_EQ(toggle->IsOn(), step.on);
        EXPECT_EQ(Object("FastOn")->ActiveSelf(), step.on);
        // Compared with the opposite value, so exactly one of the two marks is active after each
        // tap.
        EXPECT_EQ(Object("FastOff")->ActiveSelf(), !step.on);
    }
    // Looks only for texts that overflow, on the whole page, with the toggle back to off.
    for (const std::string& line : OverflowingTexts({Object("EnhancePage")})) {
        ADD_FAILURE() << line;
    }
}

TEST_F(LobbyPanelsLookTest, TheGoldResultsValuesSitSideBySideAsWideAsTheirTexts) {
    // Every ability at level 1 already: each purchase shows an old value and a new one.
    Enter([](Common::GameSave& save) {
        save.Currency_Gold.Set(1'000'000, "Test");
        // Goes through the table the gold page itself uses, so whichever ability a purchase picks
        // from it already has a level.
        for (const Game::EnhanceGoldConfig::EnhanceData& row :
             Lobby::UIEnhanceGold::Config()->enhanceDatas) {
            save.EnhanceGold.Set(row.ability, 1);
        }
    });
    Press("EnhanceButton");
    driver->RunFrames(5);
    Engine::PointerEventData tap;
    Object("FastToggle")->GetComponent<Engine::Toggle>()->OnPointerClick(tap);
    // Each purchase's values (another ability's or level's) are fitted as they arrive.
    for (int purchase = 0; purchase < 3; ++purchase) {
        SCOPED_TRACE(purchase);
        Lobby::EnhanceGoldPanel& result = BuyGold();
        ASSERT_TRUE(result.m_oldValue->GetSceneObject().ActiveSelf());
        ExpectValuesSideBySide(result, true);
        // One picture is enough for the look; the widths and gaps are measured on all three
        // purchases.
        if (purchase == 0) {
            ExpectTidy(result.GetSceneObject(), "gold-result", Shoot("gold-result"));
        }
        // Closed before the next purchase, so that BuyGold's check for an open panel speaks of the
        // new result and not of this one.
        result.ClosePanel();
        driver->RunFrames(5);
    }
}

TEST_F(LobbyPanelsLookTest, TheResourceBarsAmountsFollowTheirNamesAsTheyGrow) {
    Enter([](Common::GameSave& save) { save.Currency_Gold.Set(5, "Test"); });
    Engine::SceneObject* bar = Object("TopBar");
    ASSERT_NE(bar, nullptr);
    Engine::SceneObject* cell = bar->FindChild("GoldCell");
    ASSERT_NE(cell, nullptr);
    Engine::SceneObject& name = *cell->FindChild("Name");
    Engine::SceneObject& amount = *cell->FindChild("Gold");
    // The amount grows from 5 to 1,234,567 and then shrinks to 42, so a width that only ever grew
    // would fail on the last turn.
    for (const std::int64_t gold : {std::int64_t{5}, std::int64_t{1'234'567}, std::int64_t{42}}) {
        SCOPED_TRACE(gold);
        // Changes only the save; the bar has to pick up the new amount by itself within the next
        // three frames.
        Save().Currency_Gold.Set(gold, "Test");
        driver->RunFrames(3);
        auto* text = amount.GetComponent<Engine::Text>();
        ASSERT_EQ(text->GetText(), Framework::NumberFormat::Format(gold, "N0"));
        const Span shownName = Placed(*bar, name);
        const Span shownAmount = Placed(*bar, amount);
        // The full preferred width is expected here, without the limit of 300 that the gold
        // result's values have.
        EXPECT_NEAR(shownAmount.max - shownAmount.min, text->PreferredWidth(), 0.5f)
            << "as wide as its text";
        // A name that ends at 80 puts the start of the amount at 86, whatever the amount's length.
        EXPECT_NEAR(shownAmount.min - shownName.max, 6.0f, 0.5f) << "just after its name";
    }
    ExpectTidy(*bar, "resource-bar", Shoot("resource-bar"));
}

TEST_F(LobbyPanelsLookTest, TheGoldResultOfAFirstLevelShowsTheNewValueAloneInTheMiddle) {
    // Only gold is given and no ability level, so the purchase has no earlier value to show.
    Enter([](Common::GameSave& save) { save.Currency_Gold.Set(1'000, "Test"); });
    Press("EnhanceButton");
    driver->RunFrames(5);
    Engine::PointerEventData tap;
    Object("FastToggle")->GetComponent<Engine::Toggle>()->OnPointerClick(tap);
    Lobby::EnhanceGoldPanel& result = BuyGold();
    ExpectValuesSideBySide(result, false);
    ExpectTidy(result.GetSceneObject(), "gold-result-first", Shoot("gold-result-first"));
}

TEST_F(LobbyPanelsLookTest, TheLevelUpNoticeShowsTheLevelItsRewardsAndClosesOnPlay) {
    Enter();
    // Loaded from its template as the hub loads a panel (no flow of the game opens it yet).
    Engine::InstanceHandle made =
        Main::MainManager::Instance()->services.templates->InstantiateAsync("LevelUpPanel",
                                                                            Object("Panels"));
    // The handle is polled while frames run, for ten at most, so a template that fails to load
    // ends the test here.
    ASSERT_TRUE(driver->RunUntil([&made] { return made.IsDone(); }, 10));
    ASSERT_NE(made.Get(), nullptr);
    auto* notice = made.Get()->GetComponent<UI::LevelUpPanel>();
    ASSERT_NE(notice, nullptr);
    struct Heard {
        int count = 0;
        // Counts the closings over both openings below.
        void On(Event::EventArgs&) { ++count; }
    } closed;
    Event::SubscriptionList subscriptions;
    subscriptions.Add(
        Event::Dispatcher::Instance()->Subscribe("OnLevelUpPanelClose", &closed, &Heard::On));

    // A second opening replaces the first one's rewards.
    notice->OpenPanel(3, 40, std::vector<Common::QuarnItem>{Common::QuarnItem("Currency_Gem", 1)});
    driver->RunFrames(5);
    notice->OpenPanel(4, 45,
                      std::vector<Common::QuarnItem>{Common::QuarnItem("Currency_Gold", 500),
                                                     Common::QuarnItem("Currency_Gem", 20)});
    driver->RunFrames(30);
    ASSERT_TRUE(notice->IsOpen());
    EXPECT_EQ(notice->titleText->GetText(), "Level up!");
    EXPECT_EQ(notice->levelNum->GetText(), "4");
    EXPECT_EQ(notice->maxEnergyText->GetText(), "Stamina maximum: 45");
    // Two and not three: the single reward of the first opening must be gone, not kept beside the
    // new ones.
    EXPECT_EQ(notice->rewardsContainer->ChildCount(), 2u);
    ExpectTidy(notice->GetSceneObject(), "level-up", Shoot("level-up"));

    notice->playButton->Click();
    driver->RunFrames(30);
    EXPECT_FALSE(notice->IsOpen());
    // Exactly one event for the two openings, so replacing the content of an open notice must not
    // announce a closing.
    EXPECT_EQ(closed.count, 1);
}

}  // namespace
}  // namespace Quarn::Testing
