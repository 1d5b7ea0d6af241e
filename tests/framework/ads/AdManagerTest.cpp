// Tests of the rewarded advertisement manager over the scripted advertisement service.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/framework/ads/AdFixture.h"

namespace Quarn::Main {
namespace {

using Engine::RewardedAds;
using Testing::AdFixture;
using Strings = std::vector<std::string>;

class AdManagerTest : public AdFixture {};

// --- skipping the advertisement ---------------------------------------------------------------

TEST_F(AdManagerTest, TheNoAdCardGivesTheRewardAtOnceWithoutAnAdvertisement) {
    // One shape of the "ShowAD" arguments and the log it should leave.
    struct Case {
        const char* name;
        Event::EventArgs args;
        Strings expected;
    };
    bool ran = false;
    std::function<void()> callback = [&] {
        ran = true;
        log_.push_back("callback");
    };
    // Without a usable callback nobody is called back, yet OnADFinished is still raised. Here the
    // callback comes before OnADFinished, the reverse of the order after a real advertisement.
    const std::vector<Case> cases = {
        {"callback alone", {callback}, {"callback", "OnADFinished"}},
        {"callback and preload flag", {callback, false}, {"callback", "OnADFinished"}},
        {"empty array", {}, {"OnADFinished"}},
        {"first element no callback", {std::string("nope")}, {"OnADFinished"}},
    };
    // With the service ready a load would be possible, so the zero loads checked at the end are
    // due to the card.
    InitializeService();
    Save().Card_NoAD.Set(1, "Test");
    sink_.Clear();  // the card's own resource event
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        // A copy, because handlers take the arguments by non-const reference and c is const.
        Event::EventArgs args = c.args;
        Bus().Dispatch("ShowAD", args);
        EXPECT_EQ(log_, c.expected);  // synchronously, before any frame
        // The extra frames would reveal a reward given a second time or late.
        Frames(3);
        EXPECT_EQ(log_, c.expected);
    }
    EXPECT_EQ(Ads().LoadsStarted(), 0);
    EXPECT_EQ(services_->Headless()->AdsPresented(), 0);
    EXPECT_TRUE(sink_.EventsOf("events").empty());
    EXPECT_TRUE(toasts_.toasts.empty());
}

// --- one request, one advertisement -----------------------------------------------------------

TEST_F(AdManagerTest, ARequestWithNothingLoadedShowsTheAdvertisementAsSoonAsItLoads) {
    InitializeService();
    // Nothing is loaded, so the request starts a load itself and its callback waits for the
    // result.
    ShowAD("asker");
    EXPECT_TRUE(manager_->IsWaitLoading());
    Frame();  // the load answers; the advertisement is shown at once
    EXPECT_EQ(services_->Headless()->AdsPresented(), 1);
    EXPECT_TRUE(log_.empty());
    Frame();  // the reward and the close arrive
    // OnADFinished comes with the reward and the asker's callback with the close. Both happen in
    // this frame, in that order.
    EXPECT_EQ(log_, (Strings{"OnADFinished", "asker"}));
    EXPECT_EQ(AdActions(), (Strings{"Complete", "Closed"}));
    EXPECT_EQ(AdEvents()[0].placement, kUnitId);
    EXPECT_EQ(AdEvents()[0].sdk, "QuarnLocal");
    Frame();  // the next advertisement was preloaded at the close
    // One load for the request and one for the preload at the close.
    EXPECT_EQ(Ads().LoadsStarted(), 2);
    EXPECT_TRUE(manager_->RewardedADIsReady());
    EXPECT_TRUE(toasts_.toasts.empty());
    EXPECT_TRUE(ErrorLogs().empty());
}

TEST_F(AdManagerTest, ARequestDuringALoadIsRefusedAndItsCallbackNeverRuns) {
    InitializeService();
    ShowAD("first");
    // The first request is still waiting for its load, so this one gets a toast and is not queued.
    ShowAD("second");
    EXPECT_EQ(toasts_.toasts, Strings{kNotReadyText});
    // Three frames cover the load, the reward with the close, and the preload; the fourth would
    // show a second advertisement if the refused request had been kept.
    Frames(4);
    EXPECT_EQ(log_, (Strings{"OnADFinished", "first"}));
    EXPECT_EQ(Ads().LoadsStarted(), 2);  // the request's load and the preload after the close
    EXPECT_EQ(services_->Headless()->AdsPresented(), 1);
}

TEST_F(AdManagerTest, AFailedLoadLogsTheErrorAndGivesNothing) {
    // A scripted load result, its detail text and the error line it should produce.
    struct Case {
        RewardedAds::LoadScript outcome;
        const char* detail;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {RewardedAds::LoadScript::NoFill, "", "Warning: RewardedAd Load Failed: no fill"},
        {RewardedAds::LoadScript::Error, "backend down",
         "Warning: RewardedAd Load Failed: backend down"},
    };
    InitializeService();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        sink_.Clear();
        // For an Error the detail becomes the logged message; for NoFill it is empty and the log
        // says "no fill".
        Ads().ScriptLoad(c.outcome, c.detail);
        const int loads = Ads().LoadsStarted();
        ShowAD("asker");
        Frames(3);
        EXPECT_EQ(ErrorLogs(), Strings{c.logged});
        // A failed load appears only as an error log. The "Failed" advertisement event belongs to
        // a failed show.
        EXPECT_TRUE(AdEvents().empty());
        EXPECT_TRUE(log_.empty());
        EXPECT_FALSE(manager_->IsWaitLoading());
        EXPECT_FALSE(manager_->RewardedADIsReady());
        EXPECT_EQ(Ads().LoadsStarted(), loads + 1);  // no preload after a failure
    }
    EXPECT_TRUE(toasts_.toasts.empty());
    // The next request starts a new load and is served.
    ShowAD("again");
    // Each scripted outcome served one load, so this unscripted load succeeds.
    Frames(3);
    EXPECT_EQ(log_, (Strings{"OnADFinished", "again"}));
}

TEST_F(AdManagerTest, WithoutAServiceEveryLoadFailsAtOnce) {
    AdManager::UseService(nullptr);
    ShowAD("asker");
    // No frame has run yet, so the failure is reported within the request itself and leaves
    // nothing waiting.
    EXPECT_FALSE(manager_->IsWaitLoading());
    EXPECT_EQ(ErrorLogs(), Strings{"Warning: RewardedAd Load Failed: no advertisement service"});
    Frames(2);
    EXPECT_TRUE(log_.empty());
}

// --- the order of reward, close and time scale ------------------------------------------------

TEST_F(AdManagerTest, TheRewardComesAtTheRewardAndTheAskerRunsAtTheCloseBeforeTheTimeScaleReturns) {
    InitializeService();
    Preload();
    // This value is saved when the advertisement is requested and must come back after the close.
    world_.GetTime().timeScale = 0.5f;  // the asker's screen runs the game at half speed
    std::vector<std::string> seen;
    manager_->OnADFinished.Add([&] {
        // At the reward: the asker is queued, not run; something pauses the game meanwhile.
        seen.push_back("reward: queued " + std::to_string(manager_->PendingCloseActions()) +
                       ", events " + std::to_string(AdEvents().size()));
        // Changing the scale during the show proves that the close restores the saved 0.5 and not
        // the value it finds.
        world_.GetTime().timeScale = 0.0f;
    });
    // Records what the asker finds: the scale is still the 0 set at the reward, and "Complete" is
    // logged but "Closed" is not.
    std::function<void()> asker = [&] {
        seen.push_back("asker: scale " + std::to_string(world_.GetTime().timeScale) + ", events " +
                       ::testing::PrintToString(AdActions()));
    };
    Bus().Dispatch("ShowAD", Event::EventArgs{asker});
    // An advertisement is already loaded, so it is shown within the request and the scale is saved
    // before any frame runs.
    EXPECT_FLOAT_EQ(manager_->PrevTimeScale(), 0.5f);
    Frame();
    // No events exist at the reward, so "Complete" is logged only after the OnADFinished handlers
    // have run.
    EXPECT_EQ(seen, (Strings{"reward: queued 1, events 0",
                             "asker: scale 0.000000, events { \"Complete\" }"}));
    // Restored at the end of the frame of the close, with the close logged then.
    EXPECT_FLOAT_EQ(world_.GetTime().timeScale, 0.5f);
    EXPECT_EQ(AdActions(), (Strings{"Complete", "Closed"}));
    EXPECT_EQ(manager_->PendingCloseActions(), 0u);
}

TEST_F(AdManagerTest, HowTheShowEndsDecidesWhatTheAskerGets) {
    struct Case {
        const char* name;
        RewardedAds::ShowScript script;
        Strings log;
        Strings actions;
        // Also tells whether the show ended with a close, which is what starts the next load and
        // restores the time scale.
        bool preloadsNext;
    };
    const std::vector<Case> cases = {
        {"watched",
         RewardedAds::ShowScript::Reward,
         {"OnADFinished", "asker"},
         {"Complete", "Closed"},
         true},
        {"closed before the reward",
         RewardedAds::ShowScript::CloseBeforeReward,
         {},
         {"Closed"},
         true},
        {"failed to show", RewardedAds::ShowScript::FailToShow, {}, {"Failed"}, false},
    };
    InitializeService();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // After a case that ended with a close, the next advertisement is already loaded. The
        // loads are counted below this call, so it makes no difference whether a new one starts
        // here.
        Preload();
        log_.clear();
        sink_.Clear();
        world_.GetTime().timeScale = 0.25f;
        Ads().ScriptShow(c.script);
        const int loads = Ads().LoadsStarted();
        ShowAD("asker");
        // The scale is 0.25 at the request and 1 afterwards, so the final value shows whether a
        // restore took place.
        world_.GetTime().timeScale = 1.0f;
        Frames(2);
        EXPECT_EQ(log_, c.log);
        EXPECT_EQ(AdActions(), c.actions);
        EXPECT_EQ(Ads().LoadsStarted(), loads + (c.preloadsNext ? 1 : 0));
        // A close restores the saved time scale; a failed show leaves it alone.
        EXPECT_FLOAT_EQ(world_.GetTime().timeScale, c.preloadsNext ? 0.25f : 1.0f);
        EXPECT_EQ(manager_->PendingCloseActions(), 0u);
        if (!c.preloadsNext) {
            // The failed advertisement is spent; the next request loads a fresh one.
            EXPECT_FALSE(manager_->RewardedADIsReady());
            // A failed show preloads nothing, so a load is started by hand to leave the manager as
            // the other cases do.
            manager_->TryPreloadRewardedAD([](bool) {});
        }
        Frame();
    }
}

TEST_F(AdManagerTest, AFalsePreloadFlagStillRewardsAndRestoresButLoadsNothing) {
    InitializeService();
    Preload();
    world_.GetTime().timeScale = 0.5f;
    std::function<void()> asker = [this] { log_.push_back("asker"); };
    // The second argument turns off the preload after the close, and nothing else.
    Bus().Dispatch("ShowAD", Event::EventArgs{asker, false});
    world_.GetTime().timeScale = 0.0f;
    Frames(2);
    EXPECT_EQ(log_, (Strings{"OnADFinished", "asker"}));
    EXPECT_EQ(AdActions(), (Strings{"Complete", "Closed"}));
    EXPECT_FLOAT_EQ(world_.GetTime().timeScale, 0.5f);
    // The only load is the one from Preload().
    EXPECT_EQ(Ads().LoadsStarted(), 1);
}

// --- network labels ---------------------------------------------------------------------------

TEST(AdManagerMediationName, AdapterClassNamesGiveTheirNetworkLabels) {
    // An adapter class name and the label expected for it.
    struct Case {
        const char* adapter;
        const char* label;
    };
    // Network names are found anywhere in the class name, whatever their case. When two occur, a
    // fixed precedence decides, as in "adrelay.bridge.AppLovinAdapter", which gives AdRelay. An
    // unknown name comes back unchanged, and an empty one has a label of its own.
    const std::vector<Case> cases = {
        {"", "QuarnLocal_NullOrEmpty"},
        {"com.ads.mediation.applovin.AppLovinMediationAdapter", "AppLovin"},
        {"APPLOVINADAPTER", "AppLovin"},
        {"IronSourceRewardedAdapter", "IronSource"},
        {"FacebookMediationAdapter", "Facebook"},
        {"adcolony.Adapter", "AdColony"},
        {"SomeCustomEventAdapter", "CustomEvent"},
        {"AdRelayRewardedAdapter", "AdRelay"},
        {"adrelay.bridge.AppLovinAdapter", "AdRelay"},  // the mediation network comes first
        {"ironsource.FacebookBridge", "IronSource"},    // then the table's order
        {"QuarnLocalAdAdapter", "QuarnLocal"},
        {"quarnlocaladadapter", "quarnlocaladadapter"},  // the own network's word has its case
        {"com.other.NetworkAdapter", "com.other.NetworkAdapter"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AdManager::MediationNameOf(c.adapter), c.label) << c.adapter;
    }
}

TEST_F(AdManagerTest, TheServingAdapterNamesTheNetworkOfTheEvents) {
    // No advertisement has been loaded, so there is no adapter name and the label for an empty one
    // is used.
    EXPECT_EQ(manager_->GetMediationName(), "QuarnLocal_NullOrEmpty");
    InitializeService();
    // For a Fill the detail is the class name of the serving adapter, not an error message.
    Ads().ScriptLoad(RewardedAds::LoadScript::Fill, "com.x.AppLovinMediationAdapter");
    Preload();
    EXPECT_EQ(manager_->GetMediationName(), "AppLovin");
    ShowAD("asker");
    Frame();
    ASSERT_FALSE(AdEvents().empty());
    EXPECT_EQ(AdEvents()[0].action, "Complete");
    EXPECT_EQ(AdEvents()[0].sdk, "AppLovin");
}

// --- initialisation ---------------------------------------------------------------------------

TEST_F(AdManagerTest, InitAdsWaitsThreeSecondsOfGameTimeThenPreloads) {
    Engine::Task<void> init = manager_->InitAds();
    // With the scale at 0, five real seconds add nothing to the wait.
    world_.GetTime().timeScale = 0.0f;  // real time alone does not count
    driver_.RunSeconds(5.0);
    EXPECT_FALSE(Ads().IsInitialized());
    world_.GetTime().timeScale = 1.0f;
    // Stops just short of the three seconds; the 0.2 added below brings game time to about 3.1.
    driver_.RunSeconds(2.9);
    EXPECT_FALSE(Ads().IsInitialized());
    EXPECT_EQ(Ads().LoadsStarted(), 0);
    driver_.RunSeconds(0.2);
    // Initialisation answers through the frame queue and the preload starts after it, so a few
    // frames pass before the advertisement is ready.
    Frames(2);
    EXPECT_TRUE(Ads().IsInitialized());
    EXPECT_EQ(Ads().LoadsStarted(), 1);
    Frame();
    EXPECT_TRUE(manager_->RewardedADIsReady());
    EXPECT_TRUE(ErrorLogs().empty());
}

TEST_F(AdManagerTest, ALoadBeforeTheServiceIsInitialisedFailsAndTheNextOneWorks) {
    // The service exists but has not been initialised, so the load fails with one error and the
    // asker is dropped. The log at the end holds only the later request.
    ShowAD("too early");
    Frame();
    EXPECT_EQ(ErrorLogs().size(), 1u);
    InitializeService();
    ShowAD("asker");
    Frames(2);
    EXPECT_EQ(log_, (Strings{"OnADFinished", "asker"}));
}

// --- a load that never answers ----------------------------------------------------------------

TEST_F(AdManagerTest, ALoadWithoutAnswerEndsAfterThirtySecondsOfRealTime) {
    InitializeService();
    ShowAD("lost");
    // The service goes away with the load's answer; a new one takes its place.
    Engine::HeadlessAdPresenter presenter;
    // Built on its own presenter, because the fixture's services are destroyed just below.
    RewardedAds replacement(world_.GetMainThreadQueue(), presenter);
    replacement.Initialize([](const RewardedAds::InitializationStatus&) {});
    // No frame has run since the request, so its answer is lost with the old service. Ads() must
    // not be used from here on.
    services_.reset();
    AdManager::UseService(&replacement);
    world_.GetTime().timeScale = 0.0f;  // the time-out runs on real time, also while paused
    driver_.RunSeconds(29.0);
    // At 29 seconds the lost load still counts as running, so this request is refused with a toast
    // and no error is logged yet.
    ShowAD("refused");
    EXPECT_EQ(toasts_.toasts, Strings{kNotReadyText});
    EXPECT_TRUE(ErrorLogs().empty());
    // Brings real time to 30.1 seconds, just past the limit, and the manager becomes free for a
    // new request.
    driver_.RunSeconds(1.1);
    EXPECT_FALSE(manager_->IsWaitLoading());
    EXPECT_EQ(ErrorLogs(), Strings{"Warning: RewardedAd Load Failed: no answer within 30 seconds"});

    ShowAD("served");
    Frames(3);
    EXPECT_EQ(log_, (Strings{"OnADFinished", "served"}));
    // The lost load went to the old service and is not counted here.
    EXPECT_EQ(replacement.LoadsStarted(), 2);  // the request and the preload after it
    // The replacement is a local, so the manager has to let go of it before it is destroyed.
    AdManager::UseService(nullptr);
}

TEST_F(AdManagerTest, AnAnswerAfterTheTimeOutIsDropped) {
    InitializeService();
    ShowAD("late");
    // One long frame: the time-out is checked before the late answer is delivered.
    world_.Step(AdManager::kLoadTimeoutSeconds + 1.0f);
    EXPECT_EQ(ErrorLogs(), Strings{"Warning: RewardedAd Load Failed: no answer within 30 seconds"});
    EXPECT_FALSE(manager_->IsWaitLoading());
    // The late answer brings an advertisement, but it is neither kept nor shown, and the asker
    // gets nothing.
    EXPECT_EQ(manager_->LoadedAd(), nullptr);
    Frames(3);
    EXPECT_EQ(services_->Headless()->AdsPresented(), 0);
    EXPECT_TRUE(log_.empty());
    // A time-out does not start another load; the next one waits for a new request.
    EXPECT_EQ(Ads().LoadsStarted(), 1);
}

}  // namespace
}  // namespace Quarn::Main
