// Tests of the rewarded-advertisement and consent stand-ins, headless and with the countdown.
#include <gtest/gtest.h>

#include "engine/async/MainThreadQueue.h"
#include "engine/services/ConsentInformation.h"
#include "engine/services/CountdownAdPresenter.h"
#include "engine/services/HeadlessAdPresenter.h"
#include "engine/services/RewardedAds.h"

namespace Engine {
namespace {

// What one show reported, in order.
struct ShowLog {
    std::vector<std::string> calls;

    // Each callback appends to this log through a captured this, so the log has to stay in place
    // and outlive the show; the tests keep it as a local and drain the queue before it goes. The
    // three lambdas fill the aggregate by position: reward, failure, close.
    RewardedAd::Callbacks Callbacks() {
        return {[this](const RewardedAd::Reward&) { calls.push_back("reward"); },
                [this](const AdError& error) { calls.push_back("failed:" + error.message); },
                [this] { calls.push_back("closed"); }};
    }
};

class RewardedAdsTest : public ::testing::Test {
protected:
    // The lambda refers to a local flag, so the drain before the return is what lets the answer
    // arrive while that flag still exists.
    void Initialize(RewardedAds& ads) {
        bool initialised = false;
        ads.Initialize(
            [&](const RewardedAds::InitializationStatus& status) { initialised = status.ready; });
        EXPECT_FALSE(initialised);  // answers come later, never inside the call
        queue_.Drain();
        EXPECT_TRUE(initialised);
    }

    // Returns null when the load fails. The answer's error overwrites *error every time, also with
    // an empty optional on success, so a test can reuse one variable and see an earlier failure
    // cleared.
    std::shared_ptr<RewardedAd> Load(RewardedAds& ads, std::optional<AdError>* error = nullptr) {
        std::shared_ptr<RewardedAd> loaded;
        bool answered = false;
        ads.Load("unit-rewarded", [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError> e) {
            answered = true;
            loaded = std::move(ad);
            if (error != nullptr) {
                *error = std::move(e);
            }
        });
        EXPECT_FALSE(answered);
        queue_.Drain();
        EXPECT_TRUE(answered);
        return loaded;
    }

    // Both are fixture members, so they outlive the services that the tests create as locals and
    // that hold on to them.
    MainThreadQueue queue_;
    HeadlessAdPresenter headless_;
};

TEST_F(RewardedAdsTest, HeadlessAWatchedAdRewardsThenCloses) {
    RewardedAds ads(queue_, headless_);
    Initialize(ads);
    auto ad = Load(ads);
    ASSERT_TRUE(ad);
    EXPECT_TRUE(ad->CanShow());
    EXPECT_EQ(ad->AdapterClassName(), RewardedAds::kOwnAdapterClassName);
    ShowLog log;
    ad->Show(log.Callbacks());
    // Show only queues its answers; nothing reaches the log until the drain below.
    EXPECT_TRUE(log.calls.empty());
    queue_.Drain();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"reward", "closed"}));
    EXPECT_EQ(headless_.AdsPresented(), 1);

    EXPECT_FALSE(ad->CanShow());  // shown once only
    // A second log keeps the refused show apart from the first, so exactly one failure, with no
    // reward or close, can be checked.
    ShowLog again;
    ad->Show(again.Callbacks());
    queue_.Drain();
    ASSERT_EQ(again.calls.size(), 1u);
    EXPECT_TRUE(again.calls[0].starts_with("failed:"));
}

TEST_F(RewardedAdsTest, ScriptedLoadsGiveNoFillErrorsAndAdapters) {
    RewardedAds ads(queue_, headless_);
    std::optional<AdError> error;
    EXPECT_FALSE(Load(ads, &error));  // before initialisation
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, AdError::Code::NotReady);

    Initialize(ads);
    // Scripted outcomes are used up in order, one per load: the next three loads give no fill,
    // then the error, then an ad carrying the given adapter name.
    ads.ScriptLoad(RewardedAds::LoadScript::NoFill);
    ads.ScriptLoad(RewardedAds::LoadScript::Error, "timeout talking to the network");
    ads.ScriptLoad(RewardedAds::LoadScript::Fill, "com.mediation.ApplovinRewardedAdapter");
    EXPECT_FALSE(Load(ads, &error));
    EXPECT_EQ(error->code, AdError::Code::NoFill);
    EXPECT_FALSE(Load(ads, &error));
    EXPECT_EQ(error->message, "timeout talking to the network");
    auto ad = Load(ads, &error);
    ASSERT_TRUE(ad);
    EXPECT_FALSE(error);
    EXPECT_EQ(ad->AdapterClassName(), "com.mediation.ApplovinRewardedAdapter");
    // The load refused before initialisation counts too: 1 + 3 scripted = 4.
    EXPECT_EQ(ads.LoadsStarted(), 4);
}

TEST_F(RewardedAdsTest, ScriptedShowsFailOrCloseWithoutReward) {
    RewardedAds ads(queue_, headless_);
    Initialize(ads);
    // Two scripts serve three shows, so the third round finds none left and falls back to the
    // normal reward and close.
    ads.ScriptShow(RewardedAds::ShowScript::FailToShow);
    ads.ScriptShow(RewardedAds::ShowScript::CloseBeforeReward);
    const std::vector<std::vector<std::string>> expected = {
        {"failed:the advertisement failed to show"}, {"closed"}, {"reward", "closed"}};
    for (const auto& calls : expected) {
        auto ad = Load(ads);
        ASSERT_TRUE(ad);
        ShowLog log;
        ad->Show(log.Callbacks());
        queue_.Drain();
        EXPECT_EQ(log.calls, calls);
    }
}

TEST_F(RewardedAdsTest, AnswersPendingWhenTheServiceGoesAwayAreDropped) {
    // The log and the ad are declared outside the inner scope because both are used after the
    // service is destroyed; the queue still holds the answers at that point.
    ShowLog log;
    std::shared_ptr<RewardedAd> ad;
    {
        RewardedAds ads(queue_, headless_);
        Initialize(ads);
        ad = Load(ads);
        ASSERT_TRUE(ad);
        ad->Show(log.Callbacks());  // answers queued, then the service goes away
    }
    queue_.Drain();
    EXPECT_TRUE(log.calls.empty());
    EXPECT_FALSE(ad->CanShow());
}

TEST_F(RewardedAdsTest, TheCountdownPresenterRewardsOnlyAtTheEnd) {
    CountdownAdPresenter countdown;
    RewardedAds ads(queue_, countdown);
    ads.SetAdSeconds(3.0f);
    Initialize(ads);

    auto watched = Load(ads);
    ShowLog log;
    watched->Show(log.Callbacks());
    // The presenter has the advertisement as soon as Show returns, without a drain.
    ASSERT_TRUE(countdown.Current().has_value());
    EXPECT_FLOAT_EQ(countdown.Current()->secondsLeft, 3.0f);
    // Five steps of 0.5 take 2.5 of the 3 seconds, leaving 0.5 and no answer yet; the sixth step
    // below reaches zero and ends the advertisement.
    for (int frame = 0; frame < 5; ++frame) {
        countdown.Update(0.5f);
        queue_.Drain();
    }
    EXPECT_TRUE(log.calls.empty());
    EXPECT_FLOAT_EQ(countdown.Current()->secondsLeft, 0.5f);
    countdown.Update(0.5f);
    queue_.Drain();
    EXPECT_FALSE(countdown.Current().has_value());
    EXPECT_EQ(log.calls, (std::vector<std::string>{"reward", "closed"}));

    auto closedEarly = Load(ads);
    ShowLog early;
    closedEarly->Show(early.Callbacks());
    // One of the three seconds has passed when the advertisement is closed, so the close arrives
    // without a reward.
    countdown.Update(1.0f);
    countdown.CloseEarly();
    queue_.Drain();
    EXPECT_EQ(early.calls, std::vector<std::string>{"closed"});
}

TEST(ConsentInformationTest, TheFormIsShownOnlyWhenConsentIsRequired) {
    MainThreadQueue queue;
    HeadlessAdPresenter presenter;
    ConsentInformation consent(queue, presenter);
    std::vector<std::string> answers;
    // One recorder serves both updates and forms, so answers shows their relative order; an empty
    // error is logged as ok.
    auto record = [&](std::optional<AdError> error) {
        answers.push_back(error ? "error:" + error->message : "ok");
    };

    // No update has been made yet, so this call is answered with an error. That answer and the
    // failed update's share one drain and arrive in call order.
    consent.LoadAndShowConsentFormIfRequired(record);
    consent.ScriptUpdateError("consent server unreachable");
    consent.Update({}, record);
    queue.Drain();
    EXPECT_EQ(answers,
              (std::vector<std::string>{"error:update the consent information before the form",
                                        "error:consent server unreachable"}));
    EXPECT_EQ(consent.ConsentStatus(), ConsentInformation::Status::Unknown);

    answers.clear();
    // The scripted error was spent on the previous update, so this one succeeds, and with default
    // parameters consent is not required.
    consent.Update({}, record);
    queue.Drain();
    EXPECT_EQ(consent.ConsentStatus(), ConsentInformation::Status::NotRequired);
    EXPECT_TRUE(consent.CanRequestAds());
    // With consent not required the form call still answers ok, but the presenter is never asked
    // to show anything.
    consent.LoadAndShowConsentFormIfRequired(record);
    queue.Drain();
    EXPECT_EQ(presenter.FormsPresented(), 0);

    ConsentInformation::RequestParameters debug;
    // This flag is what turns the next update's status from NotRequired to Required.
    debug.debugGeographyEea = true;
    debug.testDeviceIds = {"TEST-DEVICE-1", "TEST-DEVICE-2"};
    consent.Update(debug, record);
    queue.Drain();
    EXPECT_EQ(consent.ConsentStatus(), ConsentInformation::Status::Required);
    EXPECT_TRUE(consent.IsConsentFormAvailable());
    // Requests that were allowed a moment ago are blocked again until the form has been answered.
    EXPECT_FALSE(consent.CanRequestAds());
    consent.LoadAndShowConsentFormIfRequired(record);
    queue.Drain();
    EXPECT_EQ(presenter.FormsPresented(), 1);
    EXPECT_EQ(consent.ConsentStatus(), ConsentInformation::Status::Obtained);
    EXPECT_TRUE(consent.CanRequestAds());
    // Four answers since the clear: the plain update, the form that was not needed, the debug
    // update and the form that was shown.
    EXPECT_EQ(answers, (std::vector<std::string>{"ok", "ok", "ok", "ok"}));
}

}  // namespace
}  // namespace Engine
