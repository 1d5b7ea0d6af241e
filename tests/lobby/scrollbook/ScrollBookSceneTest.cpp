// The scroll book on its lobby page, as the lobby scene builds it: slots and their unlocks,
// presets, the list, the detail panel, and a run that starts with the preset's scrolls.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/DisplayStack.h"
#include "engine/core/LogCapture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/clock/TimeManager.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/events/BusEvents.h"
#include "framework/save/GameSave.h"
#include "lobby/pages/UIMainControl.h"
#include "lobby/scrollbook/UIScrollItem.h"
#include "lobby/scrollbook/UIScrollSlot.h"
#include "lobby/scrollbook/UIScrollSlots.h"
#include "lobby/scrollbook/UIScrollsList.h"
#include "lobby/unlock/UnlockSys.h"
#include "scrolls/PanelManager.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollData.h"
#include "scrolls/ScrollManager.h"
#include "scrolls/UIScrollPreview.h"
#include "scrolls/core/ScrollBookPresetEvents.h"
#include "tests/lobby/draw/DrawsSceneFixture.h"
#include "tests/support/RunScrolls.h"

namespace Quarn::Testing {
namespace {

using Lobby::UIScrollSlot;
using SlotState = Game::ScrollBook::SlotState;

// Opens the scroll book from the down bar on a prepared save, drives it with bus events and click
// handlers, and checks the slots, the save in memory and, where writing matters, the save read
// back by Restart. A test calls OpenBook first, since Slot and Item look up objects of the running
// lobby. A timed unlock lives in the save as a slot index, an end timestamp and a count of
// speed-ups; one runs at a time, and index -1 means none. An opened slot is open in every preset,
// while the scroll in it belongs to one preset.
constexpr const char* kScroll = "ExpBonus";  // a Normal scroll of the catalogue

// Keeps no pointers into the scene: the helpers search again on each call, so they go on working
// after a scene change. What it does own is the optional display.
class ScrollBookSceneTest : public DrawsSceneFixture {
protected:
    // The page index is static and outlives a lobby, so it is reset before a test enters one;
    // otherwise the page an earlier test left open would carry over.
    void SetUp() override {
        DrawsSceneFixture::SetUp();
        Lobby::UIMainControl::ResetCurrentIdx();
    }
    // The display is built over the app's world, so it is released before the base class takes the
    // app down.
    void TearDown() override {
        Lobby::UIMainControl::ResetCurrentIdx();
        display_.reset();
        DrawsSceneFixture::TearDown();
    }
    void OnBuilt() override {
        if (withDisplay_) {
            // Touches are hit-tested by the UI system, which a display brings (offscreen here).
            display_ = std::make_unique<Main::DisplayStack>(World(), true, dataFolder);
        }
    }
    // Off by default, as most tests call the handlers themselves and need no hit-testing. A test
    // that wants it sets it before OpenBook, because OnBuilt reads it while the app is being set
    // up.
    bool withDisplay_ = false;
    std::unique_ptr<Main::DisplayStack> display_;
    /// The lobby with the scroll book open, then its page shown from the down bar.
    void OpenBook(const std::function<void(Common::GameSave&)>& prepare = {}) {
        // The book's system is opened first and the test's own changes come after it, so a test
        // may still overrule that entry.
        EnterLobby([&](Common::GameSave& save) {
            save.SystemLock.Set("ScrollBook", 1);
            if (prepare) {
                prepare(save);
            }
        });
        Press("ScrollBookButton");
        driver->RunFrames(3);
        ASSERT_NE(Object("ScrollBookPage"), nullptr);
        ASSERT_TRUE(Object("ScrollBookPage")->ActiveSelf());
    }
    // The index in the object's name is the same number the save uses as the slot's key in a
    // preset and as the unlocking index.
    UIScrollSlot& Slot(int index) {
        Engine::SceneObject* object = Object("ScrollSlot_" + std::to_string(index));
        EXPECT_NE(object, nullptr) << index;
        return *object->GetComponent<UIScrollSlot>();
    }
    // Goes through the items of every scroll type, as the caller gives just the name, and skips
    // entries without scroll data. A name that isn't found is recorded as a failure, and the first
    // item of the first type stands in so that a reference can be returned; that type must have an
    // item.
    Lobby::UIScrollItem& Item(const std::string& name) {
        UI::UIScrollsList* list = Find<UI::UIScrollsList>();
        EXPECT_NE(list, nullptr);
        for (auto& [type, items] : list->m_allScrollsItem) {
            for (auto& item : items) {
                if (item && item->scrollData != nullptr && item->scrollData->Name == name) {
                    return *item;
                }
            }
        }
        ADD_FAILURE() << "no list item for " << name;
        return *list->m_allScrollsItem.begin()->second.front();
    }
    /// The detail panel the panel manager made, or null.
    /// The dialog on screen, or null.
    Dialog::UIDialog* OpenDialog() {
        // Looks below the dialog canvas, so there is no dialog to return while the canvas itself
        // doesn't exist.
        Engine::SceneObject* canvas = Dialog::DialogManager::Instance()->canvas.Get();
        return canvas != nullptr ? canvas->GetComponentInChildren<Dialog::UIDialog>() : nullptr;
    }
    // Asks the panel manager by type. Null means the detail panel hasn't been made yet, so tests
    // open it with OnClickInfo and run a few frames first.
    Game::UIScrollPreview* Preview() {
        Engine::SceneObject* panel =
            Main::PanelManager::Instance()->FindPanel(typeid(Game::UIScrollPreview));
        return panel != nullptr ? panel->GetComponent<Game::UIScrollPreview>() : nullptr;
    }
};

TEST_F(ScrollBookSceneTest, TheBookPageShowsSevenSlotsOfANewSaveLockedByKind) {
    // Starts listening before the lobby is entered, so that errors logged while the page is being
    // built count too.
    Engine::LogCapture log;
    // The check sits in the preparation step because that runs before the page exists; after
    // opening, it couldn't tell whether the save or the page had made the presets.
    OpenBook([](Common::GameSave& save) {
        EXPECT_EQ(save.ScrollBook_Preset.size(),
                  static_cast<std::size_t>(Common::GameSave::kScrollBookPresetCount))
            << "a new player's save has its presets before the book was ever opened";
    });
    const auto* slots = Find<Lobby::UIScrollSlots>();
    ASSERT_NE(slots, nullptr);
    // Two Normal, two Rare, one Epic, one Legendary and one Curse slot.
    ASSERT_EQ(slots->m_slots.size(), 7u);
    // In slot order: Normal 0 and 1, Rare 2 and 3, Epic 4, Legendary 5, Curse 6. The second slot
    // of a pair is blocked until the first is open, which is why 1 and 3 differ from the rest.
    const SlotState expected[] = {SlotState::Locked, SlotState::LockedAndBlocked,
                                  SlotState::Locked, SlotState::LockedAndBlocked,
                                  SlotState::Locked, SlotState::Locked,
                                  SlotState::Locked};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(Slot(i).State(), expected[i]) << "slot " << i;
    }
    EXPECT_EQ(slots->m_slots[6]->slotType, Game::ScrollType::Curse);
    EXPECT_EQ(Save().ScrollBook_Preset.size(),
              static_cast<std::size_t>(Common::GameSave::kScrollBookPresetCount));
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "[ScrollBook]"));
    // Slot 1 is blocked by slot 0, so the tap is answered with the reason.
    Slot(1).OnClick();
    EXPECT_EQ(Toasts().back(), "Unlock the slot before this one first.");
}

TEST_F(ScrollBookSceneTest, ATimedUnlockSpedUpByAnAdvertisementOpensAtTheNextTick) {
    OpenBook();
    Slot(0).OnClick();
    driver->RunFrames(1);
    Press("UnlockButton");  // the locked slot's pop-up asks for the unlock dialog
    driver->RunFrames(3);
    // Sent directly, as the dialog's timed choice would ask for it, so the test doesn't depend on
    // the dialog's layout.
    Bus::Send<Bus::ScrollBook_StartTimeUnlock>(0);
    EXPECT_EQ(Slot(0).State(), SlotState::Unlocking);
    EXPECT_EQ(Save().ScrollBook_UnlockingIdx.Value(), 0);
    // At 60 frames a second, 70 frames are a little over one second: enough for a tick to come
    // round, far too little for the slot's ten minutes.
    driver->RunFrames(70);
    EXPECT_EQ(Slot(0).State(), SlotState::Unlocking) << "ten minutes do not pass in a second";
    // The reward takes off enough to use up the rest of the ten minutes. The slot still waits for
    // the next tick to open, hence the second run of 70 frames.
    Bus::Send<Bus::ScrollBook_AdUnlock>(0);  // the advertisement's reward
    driver->RunFrames(70);
    EXPECT_EQ(Slot(0).State(), SlotState::Unlocked);
    EXPECT_EQ(Slot(1).State(), SlotState::Locked) << "the next Normal slot is no longer blocked";
    EXPECT_EQ(Save().ScrollBook_UnlockingIdx.Value(), -1);
    // Opening adds the slot's key to each preset, not just to the one on screen; a preset without
    // the key would show the slot as locked.
    for (const auto& preset : Save().ScrollBook_Preset) {
        EXPECT_TRUE(preset->ContainsKey(0));
    }
    EXPECT_TRUE(Restart().ScrollBook_Preset[2]->ContainsKey(0)) << "the unlock was written";
}

TEST_F(ScrollBookSceneTest, AListItemTakesATapAtItsCentre) {
    // Has to come before OpenBook, which sets up the app and with it the display.
    withDisplay_ = true;
    OpenBook([](Common::GameSave& save) {
        save.ScrollBook_ScrollLevel.Set(kScroll, 1);
        // Every system announced: no notice covers the page.
        for (int value = 0; value <= static_cast<int>(Lobby::UnlockSys::Pet); ++value) {
            save.SystemLock.Set(std::string(Lobby::ToString(static_cast<Lobby::UnlockSys>(value))),
                                1);
        }
    });
    Engine::UiSystem* ui = Engine::UiSystem::For(World());
    ASSERT_NE(ui, nullptr);
    Engine::SceneObject& item = Item(kScroll).GetSceneObject();
    const auto* rect = item.GetComponent<Engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    // The centre is taken in the item's own coordinates and turned into a screen point, since the
    // raycast works on the screen.
    const std::optional<glm::vec2> centre = ui->LocalToScreen(*rect, rect->GetRect().center());
    ASSERT_TRUE(centre);
    bool reached = false;
    // The raycast may return a child of the item, such as a picture on it. Walking up the parents
    // accepts that too, and fails when something outside the item lies on top.
    for (const Engine::SceneObject* hit = ui->Raycast(*centre); hit != nullptr;
         hit = hit->Parent()) {
        reached = reached || hit == &item;
    }
    // Names from the object that was hit up to the root, for the failure message: a hit on A
    // inside B reads "A<B<".
    std::string chain;
    for (const Engine::SceneObject* o = ui->Raycast(*centre); o != nullptr; o = o->Parent()) {
        chain += o->Name() + "<";
    }
    EXPECT_TRUE(reached) << "a tap on the item went to " << chain;
}

TEST_F(ScrollBookSceneTest, AnUnlockThatRanOutWhileTheGameWasClosedOpensTheSlot) {
    OpenBook([](Common::GameSave& save) {
        // The timestamp is the moment the unlock ends, in seconds. One that ended 3600 seconds ago
        // leaves a negative rest, so the page has to open the slot by itself, without a tap or a
        // reward.
        save.ScrollBook_UnlockingIdx.SetValue(0);
        save.ScrollBook_UnlockingTimestamp.SetValue(
            Framework::TimeManager::Instance()->GetCurrentTimestamp() - 3600);
    });
    driver->RunFrames(3);
    EXPECT_EQ(Slot(0).State(), SlotState::Unlocked);
    // Finishing also clears the running unlock; a leftover 0 would keep the place taken for the
    // next timed unlock.
    EXPECT_EQ(Save().ScrollBook_UnlockingIdx.Value(), -1);
    for (const auto& preset : Save().ScrollBook_Preset) {
        EXPECT_TRUE(preset->ContainsKey(0));
    }
}

TEST_F(ScrollBookSceneTest, GemsUnlockASlotAtOnceWhileAnotherUnlocks) {
    OpenBook([](Common::GameSave& save) { save.Currency_Gem.Set(500, "test"); });
    Bus::Send<Bus::ScrollBook_StartTimeUnlock>(0);
    // Refused while slot 0 is running: the stored index stays 0 instead of moving to 2.
    Bus::Send<Bus::ScrollBook_StartTimeUnlock>(2);
    EXPECT_EQ(Save().ScrollBook_UnlockingIdx.Value(), 0) << "one timed unlock at a time";
    // Paying with gems doesn't use the timed unlock's place, so slot 2 opens and the index and
    // time of slot 0 are left as they were.
    Bus::Send<Bus::ScrollBook_GemUnlock>(2);
    EXPECT_EQ(Slot(2).State(), SlotState::Unlocked);
    EXPECT_EQ(Slot(0).State(), SlotState::Unlocking) << "slot 0's unlock keeps running";
}

TEST_F(ScrollBookSceneTest, TheUnlockDialogSellsTheWholeUnlockForGemsAndTheSpeedUpItsRest) {
    OpenBook([](Common::GameSave& save) { save.Currency_Gem.Set(500, "test"); });
    // The tap brings up the slot's pop-up, and the pop-up's unlock button then asks for the
    // dialog, in the order a player goes through them.
    Slot(2).OnClick();
    Slot(2).OnClickUnlock();
    driver->RunFrames(3);
    Dialog::UIDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->dialogTitle->GetText(), "Unlock Slot");
    ASSERT_GE(dialog->buyButtons.size(), 2u);
    ASSERT_TRUE(dialog->buyButtons[1]->buyButtonSetting.has_value());
    // Two hours are 120 minutes, and 120 x 0.5 gives 60 gems. Of the 500 in the save, 440 are left
    // after the click.
    EXPECT_EQ(dialog->buyButtons[1]->buyButtonSetting->currencyPrice, Framework::Decimal(60))
        << "two hours at half a gem a minute";
    dialog->buyButtons[1]->Click();
    driver->RunFrames(3);
    EXPECT_EQ(Save().Currency_Gem.Value(), 440);
    EXPECT_EQ(Slot(2).State(), SlotState::Unlocked);
    // Restart reads the save back from storage, so a payment kept just in memory would show up
    // here as 500.
    EXPECT_EQ(Restart().Currency_Gem.Value(), 440) << "the gems and the slot were written";
}

TEST_F(ScrollBookSceneTest, AfterFourAdvertisementsTheSpeedUpOffersOnlyGems) {
    OpenBook();
    // Slot 5 is the Legendary one, whose unlock is still running after four rewards; a shorter one
    // could be over before the speed-up dialog opens.
    Bus::Send<Bus::ScrollBook_StartTimeUnlock>(5);
    for (int i = 0; i < 4; ++i) {
        Bus::Send<Bus::ScrollBook_AdUnlock>(5);
    }
    Slot(5).OnClickSpeedUp();
    driver->RunFrames(3);
    Dialog::UIDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_GE(dialog->buyButtons.size(), 2u);
    EXPECT_FALSE(dialog->buyButtons[0]->IsButtonAvailable()) << "4/4 advertisements watched";
    // The rest is the stored end minus the present time. The price is worked out by the game's own
    // function at half a gem a minute, so the test needs no fixed number for a wait that is
    // already partly used up.
    const std::int32_t left = Save().ScrollBook_UnlockingTimestamp.Value() -
                              Framework::TimeManager::Instance()->GetCurrentTimestamp();
    EXPECT_EQ(dialog->buyButtons[1]->buyButtonSetting->currencyPrice,
              Framework::Decimal(Game::ScrollBook::SpeedUpGemPrice(0.5f, left)));
    // The count stops at 4, even when the event arrives without the dialog's greyed button.
    Bus::Send<Bus::ScrollBook_AdUnlock>(5);  // a late fifth reward changes nothing
    EXPECT_EQ(Save().ScrollBook_UnlockingSpeedUpTimes.Value(), 4);
}

TEST_F(ScrollBookSceneTest, TheListEquipsIntoTheSelectedPresetAndTabsSwitchPresets) {
    OpenBook([](Common::GameSave& save) { save.ScrollBook_ScrollLevel.Set(kScroll, 2); });
    // The Normal scroll needs an open Normal slot before it can be equipped, and slot 0 is the
    // first of the two.
    Bus::Send<Bus::ScrollBook_GemUnlock>(0);
    Lobby::UIScrollItem& item = Item(kScroll);
    item.OnClick();
    ASSERT_NE(item.OpenPopup(), nullptr);
    EXPECT_EQ(item.OpenPopup()->Name(), "PopupOwned");
    // Slot 0 is the one open slot, so the scroll has to land there. Selected means open with a
    // scroll in it; Unlocked means open and empty.
    item.OnClickUse();
    EXPECT_EQ(Slot(0).State(), SlotState::Selected);
    ASSERT_NE(Slot(0).Shown(), nullptr);
    EXPECT_EQ(Slot(0).Shown()->Name, kScroll);
    item.OnClick();
    EXPECT_EQ(item.OpenPopup()->Name(), "PopupEquipped");

    // Switching tabs changes the contents, not the locks. The same scroll counts as merely owned
    // again, because preset 1 doesn't hold it.
    Press("PresetTab_1");
    EXPECT_EQ(Save().ScrollBook_Preset_CurrentIdx.Value(), 1);
    EXPECT_EQ(Slot(0).State(), SlotState::Unlocked) << "preset 1 has slot 0 open and empty";
    item.OnClick();
    EXPECT_EQ(item.OpenPopup()->Name(), "PopupOwned");
    Press("PresetTab_0");
    EXPECT_EQ(Slot(0).State(), SlotState::Selected);
    // Removing takes out the scroll but leaves the slot open: its state falls back to Unlocked,
    // not to Locked.
    Slot(0).OnClickRemove();
    EXPECT_EQ(Slot(0).State(), SlotState::Unlocked);
    EXPECT_TRUE(Game::ScrollBook::IsEmptySlot(*Save().ScrollBook_Preset[0], 0));
}

TEST_F(ScrollBookSceneTest, TheDetailPanelLevelsWithCopiesAndDustAndWritesBothTogether) {
    OpenBook([](Common::GameSave& save) {
        // More than one step costs, so the test can tell a right charge from everything being
        // spent.
        save.ScrollBook_ScrollLevel.Set(kScroll, 2);
        save.ScrollBook_ScrollExp.Set(kScroll, 5);
        save.Currency_ScrollDust.Set(1000, "test");
    });
    Item(kScroll).OnClickInfo();
    driver->RunFrames(5);
    Game::UIScrollPreview* panel = Preview();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->Shown()->Name, kScroll);
    EXPECT_EQ(panel->m_levelText->GetText(), "Lv.2");
    // Copies held over copies needed for the next level.
    EXPECT_EQ(panel->m_expText->GetText(), "5/2");
    ASSERT_TRUE(panel->m_upgradeBtn->GetSceneObject().ActiveSelf());
    panel->m_upgradeBtn->Click();  // 2 copies and 2 x 100 dust for a Normal scroll
    driver->RunFrames(2);
    // From level 2 to 3: copies 5 - 2 = 3, dust 1000 - 200 = 800.
    EXPECT_EQ(Save().ScrollBook_ScrollLevel.GetValueOrDefault(kScroll), 3);
    EXPECT_EQ(Save().ScrollBook_ScrollExp.GetValueOrDefault(kScroll), 3);
    EXPECT_EQ(Save().Currency_ScrollDust.Value(), 800);
    EXPECT_EQ(panel->m_levelText->GetText(), "Lv.3");

    // Level and dust are both read back, as a save with one and not the other would give a free
    // level or lose the dust.
    Common::GameSave& written = Restart();
    EXPECT_EQ(written.ScrollBook_ScrollLevel.GetValueOrDefault(kScroll), 3);
    EXPECT_EQ(written.Currency_ScrollDust.Value(), 800);
}

TEST_F(ScrollBookSceneTest, TooFewCopiesLeaveTheUnlockButtonGreyAndChangeNothing) {
    OpenBook();
    Item(kScroll).OnClickInfo();
    driver->RunFrames(5);
    Game::UIScrollPreview* panel = Preview();
    ASSERT_NE(panel, nullptr);
    // No copies held, and one needed to go from level 0 to level 1, which is the unlock.
    EXPECT_EQ(panel->m_expText->GetText(), "0/1");
    EXPECT_FALSE(panel->m_equipBtn->GetSceneObject().ActiveSelf()) << "not owned";
    // The grey button still takes the click and answers with a toast saying what is missing.
    panel->m_upgradeBtn->Click();
    driver->RunFrames(2);
    EXPECT_EQ(Save().ScrollBook_ScrollLevel.GetValueOrDefault(kScroll), 0);
    EXPECT_EQ(Toasts().back(), "You need 1 copy to unlock this scroll.");

    // Written straight into the save, which tells the list nothing; the refresh event has to do
    // that.
    Save().ScrollBook_ScrollExp.Set(kScroll, 1);
    // Three requests in one frame just set the same flag, so the list is redrawn once, in the next
    // frame.
    Bus::Send<Bus::ScrollBook_RefreshList>();
    Bus::Send<Bus::ScrollBook_RefreshList>();
    Bus::Send<Bus::ScrollBook_RefreshList>();
    UI::UIScrollsList* list = Find<UI::UIScrollsList>();
    EXPECT_TRUE(list->needUpdate) << "the refresh waits for the next frame";
    driver->RunFrames(1);
    EXPECT_FALSE(list->needUpdate);
    // Asking for the details again makes the panel show the new copy. The pointer from before is
    // still used, as the panel is kept and not made anew.
    Item(kScroll).OnClickInfo();
    driver->RunFrames(2);
    panel->m_upgradeBtn->Click();
    driver->RunFrames(2);
    EXPECT_EQ(Save().ScrollBook_ScrollLevel.GetValueOrDefault(kScroll), 1) << "copies only";
    EXPECT_EQ(Save().ScrollBook_ScrollExp.GetValueOrDefault(kScroll), 0);
    // The item is looked up again, so this sees what the list holds after the redraw.
    EXPECT_TRUE(Item(kScroll).isOwned) << "the list redrew after the unlock";
    EXPECT_TRUE(panel->m_equipBtn->GetSceneObject().ActiveSelf());
}

TEST_F(ScrollBookSceneTest, TheNextRunStartsWithThePresetsScrollAtItsBookLevel) {
    Engine::LogCapture log;
    OpenBook([](Common::GameSave& save) { save.ScrollBook_ScrollLevel.Set(kScroll, 4); });
    Bus::Send<Bus::ScrollBook_GemUnlock>(0);
    // The tab comes before the scroll: equipping goes into the preset on screen, and the run takes
    // its scrolls from that same one.
    Press("PresetTab_2");
    Item(kScroll).OnClickUse();
    ASSERT_EQ(Slot(0).State(), SlotState::Selected);

    bool started = false;
    // A listener with just enough to note that GameStart was sent. It and its flag are declared
    // before the subscription list, so they outlive it when the test ends.
    struct Heard {
        bool* started;
        void On(Event::EventArgs&) { *started = true; }
    } heard{&started};
    Event::SubscriptionList subscriptions;
    subscriptions.Add(Bus::Subscribe<Bus::GameStart>(&heard, &Heard::On));
    Main::MainManager::Instance()->PlayGame(Main::GameMode::Normal, 1);
    // Reaching the run's scene isn't enough; the hero's scrolls are checked after GameStart.
    ASSERT_TRUE(RunUntilScene("PrototypeScene"));
    ASSERT_TRUE(driver->RunUntil([&] { return started; }, 200));
    const Game::ScrollData* entry =
        Res::ResourcesManager::Instance()->ScrollContainer()->GetByName(kScroll);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(HeroOwnsScroll(*entry)) << "the run starts with the scroll of preset 2";
    // Compared with the scroll's own value at level 4, the book level from the save, so new
    // balance numbers don't break the test. A run that ignored the book level would show another
    // level's value.
    EXPECT_FLOAT_EQ(entry->Config->CurrentLevelValue(), entry->Config->ValueAtLevel(4));
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "preset"));

    World().GetSceneManager().LoadScene("Lobby");
    ASSERT_TRUE(RunUntilScene("Lobby"));
    driver->RunFrames(3);
    // Pressed directly and not through OpenBook, which would enter the lobby with a save prepared
    // afresh. What counts here is that the chosen preset and its scroll came through the run.
    Press("ScrollBookButton");
    driver->RunFrames(3);
    EXPECT_EQ(Save().ScrollBook_Preset_CurrentIdx.Value(), 2);
    EXPECT_EQ(Slot(0).State(), SlotState::Selected);
}

}  // namespace
}  // namespace Quarn::Testing
