// Renaming through the lobby's panel against the local server: the name rules, the day's one
// rename, and a rename the server does not accept changing nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/widgets/InputField.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/events/BusEvents.h"
#include "lobby/MainPanelController.h"
#include "lobby/account/RenamePanel.h"
#include "tests/lobby/periphery/PeripheryFixture.h"

namespace Quarn::Testing {
namespace {

class RenamePanelTest : public PeripheryFixture {
protected:
    UI::RenamePanel& Open() {
        Bus::Send<Bus::OpenRenamePanel>();
        driver->RunFrames(30);
        UI::RenamePanel* panel = Hub().m_RenamePanel.Get();
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    int Renames() { return Save().DailyLimitPurchaseTimes.GetValueOrDefault("Rename"); }
    /// The server's name for the player on the story board.
    void PutOnBoard() {
        bool done = false;
        Network::NetworkManager::Instance()->UploadStoryProgress(1, 3, [&] { done = true; });
        ASSERT_TRUE(StepUntil([&] { return done; }));
    }
};

TEST_F(RenamePanelTest, EachRuleGetsItsToastAndOnlyValidNamesGoOn) {
    Enter();
    UI::RenamePanel& panel = Open();
    struct Case {
        std::string typed;
        std::string toast;  // empty: valid, the confirmation dialog is asked for
    };
    const std::vector<Case> cases = {
        {"   ", "Please enter a name."},
        // Nine letters beyond the basic plane: within the field's limit, yet 18 units long.
        {"\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400\U0001D400"
         "\U0001D400",
         "A name has at most 16 characters."},
        {"two words", "Use only letters, digits and underscores."},
        {"half-elf", "Use only letters, digits and underscores."},
        {"<b>x</b>", "Use only letters, digits and underscores."},
        {"  Ada_2  ", ""},
        {"Zoë", ""},
        {"きつね", ""},
        {"狐狸12", ""},
        {"ABCDEFGHIJKLMNOP", ""},
    };
    for (const Case& c : cases) {
        const std::size_t before = Toasts().size();
        panel.m_nameInput->SetText(c.typed);
        panel.DoubleCheck();
        driver->RunFrames(1);
        const std::vector<std::string> toasts = Toasts();
        if (c.toast.empty()) {
            EXPECT_EQ(toasts.size(), before) << c.typed;
        } else {
            ASSERT_EQ(toasts.size(), before + 1) << c.typed;
            EXPECT_EQ(toasts.back(), c.toast) << c.typed;
        }
    }
    EXPECT_EQ(Save().PlayerName.Value(), std::optional<std::string>(kPlayerName));
    EXPECT_EQ(Renames(), 0);
}

TEST_F(RenamePanelTest, AnAcceptedRenameIsStoredCountedAndLocksThePanelForTheDay) {
    Enter();
    PutOnBoard();
    UI::RenamePanel& panel = Open();
    EXPECT_TRUE(panel.m_yesBtn->IsButtonAvailable());
    panel.m_nameInput->SetText("  Mira  ");
    panel.OnConfirmName();
    ASSERT_TRUE(StepUntil([&] { return Renames() == 1; }));
    EXPECT_EQ(Save().PlayerName.Value(), std::optional<std::string>("Mira"));
    driver->RunFrames(30);  // the panel has closed

    UI::RenamePanel& again = Open();
    EXPECT_FALSE(again.m_yesBtn->IsButtonAvailable());
    EXPECT_TRUE(again.m_nameInput->readOnly);
}

TEST_F(RenamePanelTest, ARenameTheServerDoesNotAcceptChangesNothing) {
    Enter();
    UI::RenamePanel& panel = Open();
    server->Stop();
    panel.m_nameInput->SetText("Mira");
    const std::size_t toastsBefore = Toasts().size();
    panel.OnConfirmName();
    // The refusal comes when the failed connection's answer reaches the main thread.
    ASSERT_TRUE(StepUntil([&] { return Toasts().size() > toastsBefore; }));
    driver->RunFrames(60);
    EXPECT_FALSE(panel.IsOpen());
    EXPECT_EQ(Save().PlayerName.Value(), std::optional<std::string>(kPlayerName));
    // The player learns that the old name stands, and why.
    ASSERT_EQ(Toasts().size(), toastsBefore + 1);
    EXPECT_EQ(Toasts().back().rfind("Your name was not changed: ", 0), 0u) << Toasts().back();
    EXPECT_EQ(Renames(), 0);
    UI::RenamePanel& again = Open();
    EXPECT_TRUE(again.m_yesBtn->IsButtonAvailable()) << "the day's rename is still open";
}

}  // namespace
}  // namespace Quarn::Testing
