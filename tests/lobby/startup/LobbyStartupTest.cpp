// The lobby's start-up steps as the lobby scene runs them against the local server: gifts paid
// once across entries and restarts, both all-player markers, the backup time that moves only
// when the server kept the upload, record repairs, the review fallback, the unlock queue, and
// a failing step that leaves the lobby usable.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/LogCapture.h"
#include "engine/services/Browser.h"
#include "framework/dialogs/DialogManager.h"
#include "lobby/startup/LobbyStepStoreReview.h"
#include "lobby/unlock/UnlockSys.h"
#include "tests/lobby/startup/LobbyStartupFixture.h"

namespace Quarn::Testing {
namespace {

// The id is written with dashes, as the save holds it. Gift files match it without them, as
// "0a1b2c3d4e5f", while reports and the ban list use the dashed form.
constexpr const char* kUserId = "0a1b-2c3d-4e5f";

// Each test follows one order: Serve or EditConfig and changes to serverSettings first, then
// StartServer, which hands them to the server and installs its address, then StartApp, which
// downloads the configuration from that address, and last the lobby scene.
class LobbyStartupTest : public LobbyStartupFixture {
protected:
    /// A player with a name and an id, every system announced (no tutorial, no unlock panel).
    static void Known(Common::GameSave& save) {
        save.UserID.SetValue(std::string(kUserId));
        save.ProductPurchaseTimes.Set("local_welcome", 1);  // the shipped gift was had
        save.PlayerName.SetValue(std::string("Ada"));
        // The loop walks the enum's values from 0 up to Pet, so a system added after Pet would
        // stay without a record here and could be queued for its unlock panel.
        for (int value = 0; value <= static_cast<int>(Lobby::UnlockSys::Pet); ++value) {
            save.SystemLock.Set(std::string(Lobby::ToString(static_cast<Lobby::UnlockSys>(value))),
                                1);
        }
    }
    // Fits entries in which no step waits for an answer: an open dialog holds the sequence, and
    // StepUntil would then run to its time bound and fail. A failed ASSERT leaves just this
    // helper, and the calling test goes on.
    void EnterFinished() {
        LoadLobby();
        ASSERT_TRUE(StepUntil([&] { return Startup().IsFinished(); }));
    }
    // The inner braces of rewards hold one pair that starts with a string, which nlohmann::json
    // turns into an object, here {"Currency_Gem": gems}. The msg text is what the gift's dialog
    // shows, so a test can tell the gifts apart by it.
    static nlohmann::json Gift(const std::string& id, std::vector<std::string> players, int gems) {
        return {{"gift_id", id},
                {"player_ids", players},
                {"rewards", {{"Currency_Gem", gems}}},
                {"msg", "gift " + id}};
    }
};

TEST_F(LobbyStartupTest, AFreshAccountGetsTheWelcomeGiftOnceAndABackupTheServerKept) {
    StartServer();
    // Known is not used here, as it records local_welcome as already had and the gift would not
    // come.
    StartApp([](Common::GameSave& save) { save.UserID.SetValue(std::string(kUserId)); });
    LoadLobby();
    Dialog::UIDialog* gift = WaitForDialog("You Got");
    ASSERT_NE(gift, nullptr) << "the shipped gift file welcomes every player";
    // The gems and the purchase record are both checked before the dialog is answered, so the
    // payment does not depend on the player pressing OK.
    EXPECT_EQ(Save().Currency_Gem.Value(), 100) << "granted before its dialog shows";
    EXPECT_EQ(Save().ProductPurchaseTimes.GetValueOrDefault("local_welcome", 0), 1);
    EXPECT_FALSE(Startup().IsFinished()) << "the sequence waits for the dialog";
    Answer(*gift, "OK");
    ASSERT_TRUE(StepUntil([&] { return Startup().IsFinished(); }));
    // The backup time is set once the server's reply has come, which can be after the sequence has
    // finished, hence a second wait.
    ASSERT_TRUE(StepUntil([&] { return Save().LastBackUpTime.Value() > 0; }))
        << "the server kept the backup";
    const std::int64_t backedUp = Save().LastBackUpTime.Value();
    EXPECT_EQ(std::count(Save().LifetimeLog.begin(), Save().LifetimeLog.end(), "FirstEnterLobby"),
              1);

    // Entering again pays nothing, and the backup is not due.
    EnterFinished();
    EXPECT_EQ(Save().Currency_Gem.Value(), 100);
    EXPECT_EQ(Save().LastBackUpTime.Value(), backedUp);
    EXPECT_EQ(std::count(Save().LifetimeLog.begin(), Save().LifetimeLog.end(), "FirstEnterLobby"),
              1);
    EXPECT_EQ(Save().Quest_Goal.GetValueOrDefault("Login_Daily", 0), 2) << "one per entry";

    // Nor does a new app on the same player folder.
    KillApp();
    // No prepare function is passed, so the values checked below come from the save that KillApp
    // wrote.
    StartApp();
    EnterFinished();
    EXPECT_EQ(Save().Currency_Gem.Value(), 100);
    EXPECT_EQ(Save().LastBackUpTime.Value(), backedUp);
}

TEST_F(LobbyStartupTest, GiftsForThePlayerComeOneAfterTheOtherUnderEitherMarker) {
    // Each gift pays a different power of ten, so the sum tells which were paid: 1 + 10 + 100 =
    // 111. The dashed id would add 1000 and the id that differs in its last character 10000. The
    // first two entries hold a marker instead of an id, and the third lists the player second.
    Serve("gift.json",
          {{"gift",
            {Gift("old_marker", {"si3j"}, 1), Gift("new_marker", {"av8d"}, 10),
             Gift("mine", {"other", "0a1b2c3d4e5f"}, 100), Gift("dashes", {kUserId}, 1000),
             Gift("someone", {"0a1b2c3d4e5g"}, 10000)}}});
    StartServer();
    StartApp(&LobbyStartupTest::Known);
    LoadLobby();
    // The messages are expected in the order of the file, and each dialog must be answered before
    // the next one can come.
    for (const char* message : {"gift old_marker", "gift new_marker", "gift mine"}) {
        SCOPED_TRACE(message);
        Dialog::UIDialog* dialog = WaitForDialog("You Got");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->dialogContent->GetText(), message);
        EXPECT_EQ(Dialogs().size(), 1u) << "the next gift waits for this dialog";
        Answer(*dialog, "OK");
    }
    ASSERT_TRUE(StepUntil([&] { return Startup().IsFinished(); }));
    EXPECT_EQ(Save().Currency_Gem.Value(), 111) << "an id written with its dashes matches nothing";
    EXPECT_EQ(Count("Tutorial_StartBtn"), 0) << "systems are recorded";
}

TEST_F(LobbyStartupTest, ARefusedBackupLeavesTheBackupTimeForTheNextEntry) {
    // Must be set before StartServer, which builds the server from these settings.
    serverSettings.transferCodesPerWindow = 0;  // every upload is refused
    StartServer();
    StartApp(&LobbyStartupTest::Known);
    Engine::LogCapture log;
    EnterFinished();
    // The backup time is 0 before the reply as well, so the check below would prove nothing
    // without first waiting for the refusal.
    ASSERT_TRUE(StepUntil(
        [&] { return log.Contains(Engine::LogLevel::Warning, "the server refused the backup"); }));
    EXPECT_EQ(Save().LastBackUpTime.Value(), 0);
}

TEST_F(LobbyStartupTest, TheRecordIsRepairedAndTheOperatorsAreTold) {
    EditConfig([](nlohmann::json& config) {
        config["banned_nickname_id"] = {kUserId};
        // The save below holds 501, one above this threshold, so the report must name this
        // currency; the gems stand exactly at theirs and must be missing from the message.
        config["anit_cheat_threshold"]["Currency_ScrollDust"] = 500;
        config.erase("gift_url");
    });
    StartServer();
    StartApp([](Common::GameSave& save) {
        // Known goes first; the lines after it then spoil single values of an otherwise complete
        // record.
        Known(save);
        save.Currency_Gold.Set(-5, "Test");
        save.Currency_ScrollDust.Set(501, "Test");
        save.Currency_Gem.Set(999999, "Test");  // at its threshold: not reported
        save.StageBestScore.Set("Normal", 37);  // beyond the chapter's 10 levels
    });
    EnterFinished();
    EXPECT_EQ(Save().Currency_Gold.Value(), 0);
    EXPECT_EQ(Count("NotifyDiscord_Error"), 1);
    EXPECT_EQ(bus.entries.empty(), false);
    bool goldLine = false;
    bool cheatLine = false;
    for (const auto& entry : bus.entries) {
        // The pointer form of any_cast gives null when the argument is of another type, so events
        // with other arguments are passed over instead of throwing.
        const auto* text =
            entry.args.empty() ? nullptr : std::any_cast<std::string>(&entry.args[0]);
        // The gold message still carries the name Ada while the cheat message has the new one, so
        // the texts also pin the order: gold is repaired before the banned name is replaced, and
        // the cheat report is made after it.
        goldLine |= entry.name == "NotifyDiscord_Error" && text != nullptr &&
                    *text == "Gold Error. Gold: -5, UserID: 0a1b-2c3d-4e5f, Name: Ada";
        cheatLine |= entry.name == "NotifyDiscord_Report" && text != nullptr &&
                     *text ==
                         "[AntiCheat] Player Dozpe8416(0a1b-2c3d-4e5f) cheat! "
                         "Msg:\nCurrency_ScrollDust: 501;";
    }
    EXPECT_TRUE(goldLine);
    EXPECT_TRUE(cheatLine);
    EXPECT_EQ(Save().PlayerName.Value().value_or(""), "Dozpe8416");
    // The saved 37 is brought down to the chapter's 10 levels.
    EXPECT_EQ(Save().StageBestScore.GetValueOrDefault("Normal", 0), 10);
}

TEST_F(LobbyStartupTest, AFailedReviewRequestOffersTheStorePageOnce) {
    // A review service built with false stands for a request that fails, which leads to the dialog
    // with the store link.
    auto failing = [] { return std::make_unique<Engine::StoreReview>(false); };
    const auto saved = Lobby::LobbyStepStoreReview::MakeReviewService;
    Lobby::LobbyStepStoreReview::MakeReviewService = failing;
    StartServer();
    // Without the tables the best score keeps its value (the mode table would hold it to 10).
    StartApp(
        [](Common::GameSave& save) {
            Known(save);
            save.StageBestScore.Set("Normal", 40);
        },
        false);
    LoadLobby();
    Dialog::UIDialog* dialog = WaitForDialog("Enjoying Quarn?");
    ASSERT_NE(dialog, nullptr);
    Answer(*dialog, "Review Now");
    const Network::MainConfig* config = Network::S3ConfigManager::Instance()->GetMainConfig();
    ASSERT_TRUE(config != nullptr && config->store_url());
    EXPECT_EQ(Main::MainManager::Instance()->services.browser->LastOpenedUrl(),
              *config->store_url());
    ASSERT_TRUE(StepUntil([&] { return Startup().IsFinished(); }));
    EXPECT_EQ(std::count(Save().TutorialRecord.begin(), Save().TutorialRecord.end(), "AppReview"),
              1);
    EnterFinished();
    // The sequence is already finished, so this wait ends at its first check; a dialog still open
    // would be found before that.
    EXPECT_EQ(WaitForDialog("Enjoying Quarn?"), nullptr) << "asked once per account";
    Lobby::LobbyStepStoreReview::MakeReviewService = saved;
}

TEST_F(LobbyStartupTest, WithTheAuthoredChaptersTheReviewIsAskedOnceTheFirstIsFinished) {
    StartServer();
    // The two values lie on either side of the edge: 9 leaves one level of the chapter open, 10
    // finishes it.
    for (const int best : {9, 10}) {
        SCOPED_TRACE(best);
        StartApp([best](Common::GameSave& save) {
            Known(save);
            save.StageBestScore.Set("Normal", best);
        });
        EnterFinished();
        // The question is read from the save's record, since the sequence reaches its end here
        // without a dialog being answered.
        const bool asked = std::count(Save().TutorialRecord.begin(), Save().TutorialRecord.end(),
                                      "AppReview") == 1;
        EXPECT_EQ(asked, best == 10) << "the first chapter has 10 levels";
    }
}

TEST_F(LobbyStartupTest, AStorePageThatIsNoWebLinkIsNotOpened) {
    // Both the general link and the Android one are replaced, so the refusal is tested whichever
    // of them applies.
    EditConfig([](nlohmann::json& config) {
        config["store_url"] = "file:///etc/passwd";
        config["Android"]["store_url"] = "file:///etc/passwd";
    });
    StartServer();
    StartApp(&LobbyStartupTest::Known, false);
    Engine::LogCapture log;
    // Called directly, without entering the lobby: the link check belongs to this function and
    // needs the downloaded configuration but no running sequence.
    Lobby::LobbyStepStoreReview::OpenStorePage(Main::MainManager::Instance()->services.browser);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "not an http or https link"));
    EXPECT_EQ(Main::MainManager::Instance()->services.browser->LastOpenedUrl(), "");
}

TEST_F(LobbyStartupTest, TheUnlockStepQueuesTheSystemsTheBestDistanceReached) {
    struct Case {
        int best;
        bool modeTable;  // the authored chapters (10 levels each) are loaded
        std::vector<Lobby::UnlockSys> queued;
    };
    using Lobby::UnlockSys;
    StartServer();
    // Without the table the distance counts as it is: 9 reaches GoldUpgrade, and 10 adds Store and
    // VIPCard. With it, 9 gives the same result, but 10 ends the chapter and opens the rest. Rank
    // is in no list because its record is already 1.
    for (const Case& c :
         {Case{9, false, {UnlockSys::GoldUpgrade}},
          Case{10, false, {UnlockSys::GoldUpgrade, UnlockSys::Store, UnlockSys::VIPCard}},
          Case{9, true, {UnlockSys::GoldUpgrade}},
          // The chapter's last level: the systems of distances beyond it open too, else a
          // finished chapter could never open its quests, idle income or pets.
          Case{10,
               true,
               {UnlockSys::GoldUpgrade, UnlockSys::Store, UnlockSys::VIPCard, UnlockSys::Challenge,
                UnlockSys::BlackMarket, UnlockSys::Quest, UnlockSys::OfflineIncome,
                UnlockSys::FastPlay, UnlockSys::ChapterRewards, UnlockSys::Pet}}}) {
        SCOPED_TRACE(testing::Message()
                     << c.best << (c.modeTable ? " with" : " without") << " the mode table");
        // The recorded events outlive the app of each round, so those of the case before would be
        // counted again.
        bus.entries.clear();
        StartApp(
            [&](Common::GameSave& save) {
                // Known would record every system as open and leave nothing to queue, so the few
                // needed records are set by hand.
                save.UserID.SetValue(std::string(kUserId));
                save.StageBestScore.Set("Normal", c.best);
                save.SystemLock.Set("Rank", 1);  // a recorded system: no start-button tutorial
                save.SystemLock.Set("GoldUpgrade", 0);  // 0 counts as not yet open
                save.ProductPurchaseTimes.Set("local_welcome", 1);
            },
            c.modeTable);
        EnterFinished();
        std::vector<UnlockSys> queued;
        for (const auto& entry : bus.entries) {
            if (entry.name == "UnlockSysQueue") {
                // The event carries the system as an enum value; any other type would make
                // any_cast throw and fail the test.
                queued.push_back(std::any_cast<UnlockSys>(entry.args[0]));
            }
        }
        // Comparing the vectors checks the order of the queue as well as its content.
        EXPECT_EQ(queued, c.queued);
        EXPECT_EQ(Count("Tutorial_StartBtn"), 0);
    }
}

TEST_F(LobbyStartupTest, AFailingStepIsLoggedAndTheLobbyStaysUsable) {
    StartServer();
    StartApp([](Common::GameSave& save) {
        // The welcome gift is left unrecorded, so the check below can tell that the gift step was
        // not reached.
        save.UserID.SetValue(std::string(kUserId));
        // A saved run is what makes the sequence offer to resume, and that offer needs a dialog.
        save.IngameRecord = std::make_shared<Save::FileSavedData>();
    });
    // The dialogs cannot be made: the resume offer fails.
    Dialog::DialogManager::Instance()->templates = nullptr;
    Engine::LogCapture log;
    LoadLobby();
    // EnterFinished cannot be used here: after a failed step the sequence is stopped and does not
    // count as finished.
    ASSERT_TRUE(StepUntil([&] { return Startup().IsStopped(); }));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "the start-up step LobbyStepCheckUnfinishedGame failed"));
    EXPECT_FALSE(Startup().IsFinished());
    EXPECT_EQ(Count("NotifyDiscord_Report"), 0);
    EXPECT_EQ(Save().LastBackUpTime.Value(), 0) << "the later steps wait for the next entry";
    EXPECT_EQ(Save().ProductPurchaseTimes.GetValueOrDefault("local_welcome", 0), 0)
        << "the gift step did not run";
    EXPECT_NE(Save().IngameRecord, nullptr) << "the run is kept for the next entry";
    Press("ChallengeButton");
    driver->RunFrames(30);
    EXPECT_TRUE(Object("ChallengePage")->ActiveInHierarchy()) << "the lobby answers presses";
}

}  // namespace
}  // namespace Quarn::Testing
