// The lobby's screens: the play button, the panel hub, the chapter chooser, the page bar and
// the report panel's rate limit.
#include <gtest/gtest.h>

#include <chrono>

#include "LobbyFixture.h"
#include "content/lobby/LobbyPanelTemplates.h"
#include "engine/assets/DataAssetStore.h"
#include "engine/assets/DataFolder.h"
#include "engine/assets/TemplateRegistry.h"
#include "framework/config/ResourcesManager.h"
#include "framework/events/BusEvents.h"
#include "framework/playstate/AppServices.h"
#include "lobby/MainPanelController.h"
#include "lobby/StaminaManager.h"
#include "lobby/account/AccountText.h"
#include "lobby/account/ReportPanel.h"
#include "lobby/pages/LobbyDownBarBtn.h"
#include "lobby/pages/UIMainControl.h"
#include "lobby/play/UIChooseModePanel.h"
#include "lobby/play/UIGameModeItem.h"
#include "lobby/play/UIPlayGame.h"

namespace Quarn::Testing {
namespace {

using Main::GameMode;

// Works the lobby's screens on bare objects built in the fixture's world, without the authored
// scene. One hub with a template registry serves the panel tests. Bus messages drive it, frames
// let panels load and open, and the tests then read the panels through the hub's references.
class LobbyScreensTest : public LobbyFixture {
protected:
    LobbyScreensTest() : templates_(World()) {
        // The tests look these messages up by name among the recorded bus events, so the names are
        // registered before a test body sends anything.
        for (const char* name : {"NoStamina", "ChangeMode", "NotifyDiscord_Report"}) {
            Listen(name);
        }
        Main::AppServices services;
        services.preferences = &Preferences();
        Content::RegisterLobbyPanelTemplates(templates_, services);
        Engine::SceneObject& panels = World().CreateObject("Panels");
        hub_ = &World().CreateObject("Hub").AddComponent<Main::MainPanelController>();
        // The hub keeps a plain pointer to the registry, which the fixture owns. The registry and
        // the panels' parent are both set before a test asks for a panel.
        hub_->templates = &templates_;
        hub_->SetPanelParent(&panels);
        // The current page and the time of the last report are static and outlive a test. Without
        // these resets the page test might not start on page 2, and the report test's first report
        // could be held back by an earlier one.
        Lobby::UIMainControl::ResetCurrentIdx();
        Lobby::ReportPanel::ResetLastReportTime();
    }

    // A step is a sixtieth of a second of world time, so Frames(60) moves the world's clock on by
    // one second, however long the steps really take.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            World().Step(1.0f / 60.0f);
        }
    }
    /// The authored mode table, loaded as the login loads it.
    void LoadModeTable() {
        // The store stays a member because the resources manager is handed only a plain pointer to
        // it, and it has to live on after this helper returns.
        store_ = std::make_unique<Engine::DataAssetStore>(
            Engine::DataFolder::FromEnvironment(QUARN_SOURCE_DIR "/data").Root(),
            World().GetMainThreadQueue());
        auto& resources = World().CreateObject("Resources").AddComponent<Res::ResourcesManager>();
        resources.assetStore = store_.get();
        resources.UseDefaultReferences();
        Engine::Task<void> load = resources.LoadAllAsync();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The load is given the main thread's queue, so the world is stepped while waiting. The
        // limit is 20 seconds of real time and not a frame count, which turns a load that never
        // ends into a failed assertion instead of a hang.
        while (!load.IsDone() && std::chrono::steady_clock::now() < deadline) {
            Frames(1);
        }
        ASSERT_TRUE(load.IsDone());
    }
    Main::MainPanelController& Hub() { return *hub_; }
    Engine::TemplateRegistry& Templates() { return templates_; }

private:
    Engine::TemplateRegistry templates_;
    Main::MainPanelController* hub_ = nullptr;
    std::unique_ptr<Engine::DataAssetStore> store_;
};

// Walks the price from both sides: one stamina short, then exactly enough.
TEST_F(LobbyScreensTest, PlaySpendsFiveStaminaAndStartsTheChosenChapterFromLevelOne) {
    auto& play = World().CreateObject("Play").AddComponent<Lobby::UIPlayGame>();
    play.app = &Root();
    Frames(1);
    play.SetCurGameMode(GameMode::Hard);
    ASSERT_EQ(CountOf("ChangeMode"), 2);  // the save's chapter at start, then the choice
    // Keeps the last ChangeMode seen, since other messages may have been recorded after it. The
    // any_cast throws if the message carries anything but a GameMode.
    GameMode last = GameMode::Normal;
    for (const BusEntry& entry : events) {
        if (entry.name == "ChangeMode") {
            last = std::any_cast<GameMode>(entry.args[0]);
        }
    }
    EXPECT_EQ(last, GameMode::Hard);

    // Four is one below the price of five. The refusal must take nothing, send NoStamina once and
    // leave no start pack behind.
    Save().CurrentStamina.Set(4, "Test");
    play.Play();
    EXPECT_EQ(Save().CurrentStamina.Value(), 4);
    EXPECT_EQ(CountOf("NoStamina"), 1);
    EXPECT_FALSE(Root().GameStartPack().has_value());

    // Exactly five is enough, and 5 - 5 leaves 0. The recorded reason ends in the chosen mode's
    // name, so Hard gives "Play_Hard".
    Save().CurrentStamina.Set(5, "Test");
    play.Play();
    EXPECT_EQ(Save().CurrentStamina.Value(), 0);
    EXPECT_EQ(changes.back().reason, "Play_Hard");
    // Asserted and not just expected, because the next lines dereference the optional.
    ASSERT_TRUE(Root().GameStartPack().has_value());
    EXPECT_EQ(Root().GameStartPack()->Mode(), GameMode::Hard);
    EXPECT_EQ(Root().GameStartPack()->StartLevel(), 1);
    EXPECT_EQ(CountOf("OnLeaveLobby"), 1);
}

TEST_F(LobbyScreensTest, TheHubChecksArgumentsReusesPanelsAndReleasesThemWhenARunStarts) {
    // Dispatch by name takes arguments of whatever type, so an int can arrive where the text
    // belongs. The hub has to drop it before it starts loading a template, hence the zero loads.
    Bus().Dispatch("OpenReportPanel", Event::EventArgs{std::any(42)});
    Frames(3);
    EXPECT_EQ(Templates().LoadsStarted(), 0);
    EXPECT_EQ(Hub().m_ReportPanel.Get(), nullptr);

    Quarn::Bus::Send<Quarn::Bus::OpenReportPanel>(std::string("Player A(1) report player B(2)."));
    Frames(5);
    Lobby::ReportPanel* first = Hub().m_ReportPanel.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->PlayerInfo(), "Player A(1) report player B(2).");
    EXPECT_TRUE(first->IsOpen());
    // Closing must keep the instance. The ten frames let the close run out, and the second request
    // then has to return the same pointer with the new text in it.
    first->ClosePanel();
    Frames(10);
    Quarn::Bus::Send<Quarn::Bus::OpenReportPanel>(std::string("again"));
    Frames(5);
    EXPECT_EQ(Hub().m_ReportPanel.Get(), first);
    EXPECT_EQ(first->PlayerInfo(), "again");

    // Leaving the lobby gives the panels up, so the pointer in first must not be used from here
    // on.
    Quarn::Bus::Send<Quarn::Bus::OnLeaveLobby>();
    Frames(2);
    EXPECT_EQ(Hub().m_ReportPanel.Get(), nullptr);
    EXPECT_TRUE(Hub().LoadedPanelInstances().empty());
    // A request after the release has to build a panel again. The text is what proves it, as a new
    // object could land on the old address.
    Quarn::Bus::Send<Quarn::Bus::OpenReportPanel>(std::string("fresh"));
    Frames(5);
    ASSERT_NE(Hub().m_ReportPanel.Get(), nullptr);
    EXPECT_EQ(Hub().m_ReportPanel->PlayerInfo(), "fresh");
}

TEST_F(LobbyScreensTest, TheChooserLocksChaptersPastTheProgressAndHandsThePickBack) {
    LoadModeTable();
    // With one chapter passed, items 0 and 1 are open and item 2 is locked: the chapter right
    // after the last one passed can be played.
    Save().PassedMode = 1;
    std::vector<GameMode> picked;
    std::function<void(GameMode)> callback = [&picked](GameMode mode) { picked.push_back(mode); };
    Quarn::Bus::Send<Quarn::Bus::OpenChoosePanel>(GameMode::Normal, callback);
    // This second request must neither replace the first one's callback nor break the panel, and
    // the single pick checked below shows that.
    Bus().Dispatch("OpenChoosePanel", Event::EventArgs{std::any(GameMode::Normal)});  // no callback
    Frames(5);
    UI::UIChooseModePanel* panel = Hub().m_ChooseModePanel.Get();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->Items().size(), 3u);
    EXPECT_FALSE(panel->Items()[0]->IsLocked());
    EXPECT_FALSE(panel->Items()[1]->IsLocked());
    EXPECT_TRUE(panel->Items()[2]->IsLocked());
    // The outline marks the mode sent with the request, here Normal, which is the first item.
    EXPECT_TRUE(panel->Items()[0]->outline->ActiveSelf());
    // One click calls the callback once with the item's mode and closes the panel. Comparing the
    // whole vector also catches a second call.
    panel->Items()[1]->OnClick();
    Frames(10);
    EXPECT_EQ(picked, std::vector<GameMode>{GameMode::Hard});
    EXPECT_FALSE(panel->IsOpen());
}

TEST_F(LobbyScreensTest, ThePageIsKeptForTheAppRunAndBusEventsSwitchIt) {
    // Builds a lobby of five pages and five bar buttons. The lists are filled before the frame
    // runs, so the control finds them complete when it starts and has chosen its page by the time
    // it is returned.
    auto build = [this]() -> Lobby::UIMainControl& {
        Engine::SceneObject& root = World().CreateObject("Lobby");
        auto& control = root.AddComponent<Lobby::UIMainControl>();
        for (int i = 0; i < 5; ++i) {
            control.m_uiPages.emplace_back(&World().CreateObject("Page", &root));
            auto& button =
                World().CreateObject("Bar", &root).AddComponent<Lobby::LobbyDownBarBtn>();
            // The index ties a button to the page at the same place in m_uiPages.
            button.index = i;
            control.m_downBarBtns.emplace_back(&button);
        }
        Frames(1);
        return control;
    };
    Lobby::UIMainControl& first = build();
    // Page 2 is the one shown after a reset of the current index.
    EXPECT_TRUE(first.m_uiPages[2]->ActiveSelf());
    EXPECT_TRUE(first.m_downBarBtns[2]->isSelect);
    first.m_downBarBtns[3]->OnClick();
    EXPECT_TRUE(first.m_uiPages[3]->ActiveSelf());
    EXPECT_FALSE(first.m_uiPages[2]->ActiveSelf());
    // The first control is destroyed and a frame is run before the next is built, so only the
    // static index links the two visits. The reference first is dead after this.
    first.GetSceneObject().Destroy();
    Frames(1);

    Lobby::UIMainControl& second = build();  // the next lobby visit
    EXPECT_TRUE(second.m_uiPages[3]->ActiveSelf());
    // The order matters: page 3 is already showing, so GoPet comes after GoChallenge has moved to
    // page 4 and has to make a real switch.
    for (auto [name, page] : {std::pair{"GoStore", 0}, {"GoChallenge", 4}, {"GoPet", 3}}) {
        Bus().Dispatch(name);
        EXPECT_TRUE(second.m_uiPages[static_cast<std::size_t>(page)]->ActiveSelf()) << name;
    }
}

TEST_F(LobbyScreensTest, ReportsWaitLongerTheMoreWereSentToday) {
    Quarn::Bus::Send<Quarn::Bus::OpenReportPanel>(std::string("Player A(1) report player B(2)."));
    Frames(5);
    Lobby::ReportPanel& panel = *Hub().m_ReportPanel.Get();
    // Sets today's count high, so that the next wait is far longer than the second this test lets
    // pass.
    Save().DailyLimitPurchaseTimes.Set("Report", 25);
    panel.OnReportReason("Cheat");
    // The outer blanks are cut off and the line break becomes a backslash and an n, which keeps
    // the message on one line.
    panel.OnInputChanged("  two\nlines  ");
    panel.Submit();  // the first after a start is accepted whatever the count
    ASSERT_EQ(CountOf("NotifyDiscord_Report"), 1);
    EXPECT_EQ(events.back().name, "Toast");
    const BusEntry* report = nullptr;
    for (const BusEntry& entry : events) {
        if (entry.name == "NotifyDiscord_Report") {
            report = &entry;
        }
    }
    EXPECT_EQ(report->FirstText(),
              "[Report][Cheat] Player A(1) report player B(2).;Msg:two\\nlines");
    // An accepted report raises the day's count by one, from 25 to 26.
    EXPECT_EQ(Save().DailyLimitPurchaseTimes.GetValueOrDefault("Report"), 26);

    Frames(60);  // one second later: count 26 needs 600 seconds
    // A refused report sends nothing and does not count either, so trying again does not lengthen
    // the wait.
    panel.Submit();
    EXPECT_EQ(CountOf("NotifyDiscord_Report"), 1);
    EXPECT_EQ(Save().DailyLimitPurchaseTimes.GetValueOrDefault("Report"), 26);
    // The steps begin at their own number: 4 still waits 10 seconds, 5 already waits 60 and 10
    // waits 120.
    EXPECT_EQ(Lobby::ReportPanel::WaitSeconds(4), 10);
    EXPECT_EQ(Lobby::ReportPanel::WaitSeconds(5), 60);
    EXPECT_EQ(Lobby::ReportPanel::WaitSeconds(10), 120);
}

TEST(AccountTextTest, OutsideTextCannotOpenATag) {
    // Extra bytes go in right after the opening bracket, so "<color" no longer reads as a tag,
    // while the rest stays as it was. The expected literal is split because the c of "color" is a
    // hex digit and would be taken into the escape before it.
    EXPECT_EQ(Lobby::EscapeRichText("a<color=red>b"),
              "a<\xE2\x80\x8B"
              "color=red>b");
    EXPECT_EQ(Lobby::EscapeRichText("plain"), "plain");
    // Line breaks and tabs count as blanks too, at both ends.
    EXPECT_EQ(Lobby::Trim("  \n code \t"), "code");
}

}  // namespace
}  // namespace Quarn::Testing
