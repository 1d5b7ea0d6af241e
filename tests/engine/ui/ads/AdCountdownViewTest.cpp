// Tests of the window view of the advertisement stand-in, driven headless by pointer events.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/services/ConsentInformation.h"
#include "engine/services/CountdownAdPresenter.h"
#include "engine/services/RewardedAds.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/ads/AdCountdownView.h"
#include "engine/ui/input/Input.h"
#include "engine/ui/widgets/Button.h"

namespace Engine {
namespace {

// Screen points (pixels, y up) of a 1080x1920 screen.
constexpr glm::vec2 kCentre{540, 960};
// Works out to (970, 1810), 110 pixels in from the right and top edges. It has to match where the
// view lays out its close button, or the close taps land on the bare panel.
constexpr glm::vec2 kCloseButton{1080 - 40 - 70, 1920 - 40 - 70};
// Works out to (540, 710), 250 pixels below the centre because y points up.
constexpr glm::vec2 kAcceptButton{540, 960 - 250};
// White, so it differs clearly both from the dark panel and from the black that the drawing test
// clears to.
constexpr Color kGameColour{1, 1, 1, 1};

// Whether two colours match within a rounding tolerance.
bool Near(const Color& a, const Color& b) {
    // Alpha is ignored, and each channel must differ by less than 0.05. That is about 12 steps of
    // an 8-bit channel, ample for rounding in pixels read back.
    return std::abs(a.r - b.r) < 0.05f && std::abs(a.g - b.g) < 0.05f &&
           std::abs(a.b - b.b) < 0.05f;
}

// A paused game (time scale 0) with a full-screen game button behind the advertisement view.
class AdCountdownViewTest : public ::testing::Test {
protected:
    // Builds the scene in the order the tests rely on: the interface first, then the view, then
    // the game canvas that competes with it.
    AdCountdownViewTest()
        : sprites_(std::filesystem::path(QUARN_SOURCE_DIR) / "data" / "sprites"),
          ui_(world_, input_, fonts_, sprites_),
          driver_(world_),
          ads_(world_.GetMainThreadQueue(), presenter_) {
        // The same size the screen points above assume, so taps and layout share one pixel space.
        ui_.SetScreenSize({1080, 1920});
        ui_.Install();
        SceneObject& host = world_.CreateObject("AdView");
        host.MarkDontDestroyOnLoad();
        // The world owns the view; this pointer is only borrowed and must not be used once the
        // host object is destroyed.
        view_ = &host.AddComponent<AdCountdownView>(presenter_);

        // Made later and sorted high, as a game's popup canvas might be: still under the view.
        SceneObject& gameCanvas = world_.CreateObject("GameCanvas");
        gameCanvas.AddComponent<Canvas>().sortingOrder = 1000;
        SceneObject& behind = world_.CreateObject("Behind", &gameCanvas);
        behind.AddComponent<RectTransform>().StretchToParent();
        behind.AddComponent<Image>().SetColor(kGameColour);
        // This count is how the tests tell whether a tap got past the view.
        behind.AddComponent<Button>().onClick.Add([this] { ++clicksBehind_; });
        // With scaled time frozen, a countdown can only progress on unscaled time.
        world_.GetTime().timeScale = 0.0f;
        driver_.RunFrames(1);
    }

    // Loads an ad and shows it; the log gets "reward" and "closed" as they arrive.
    void ShowAd(float seconds) {
        // Initialization and loading each get a frame to deliver their callbacks before the next
        // step depends on them. A failed assertion here returns from this helper only, not from
        // the calling test.
        ads_.SetAdSeconds(seconds);
        ads_.Initialize([](const RewardedAds::InitializationStatus&) {});
        driver_.RunFrames(1);
        ads_.Load("unit-rewarded", [this](std::shared_ptr<RewardedAd> ad, std::optional<AdError>) {
            ad_ = std::move(ad);
        });
        driver_.RunFrames(1);
        ASSERT_TRUE(ad_);
        // A failure is logged as well, so the exact log comparisons in the tests also rule out an
        // unexpected error.
        ad_->Show({[this](const RewardedAd::Reward&) { log_.push_back("reward"); },
                   [this](const AdError& e) { log_.push_back("failed:" + e.message); },
                   [this] { log_.push_back("closed"); }});
        driver_.RunFrames(1);
    }

    void Tap(glm::vec2 screenPoint) {
        // The click is only queued here; the frame that follows makes the interface handle it.
        input_.QueueClick(screenPoint);
        driver_.RunFrames(1);
    }

    // Members are destroyed in reverse order, so the world, declared later, goes first. The same
    // rule puts the world ahead of the services that use its main thread queue.
    CountdownAdPresenter presenter_;  // outlives the view, which the world destroys
    World world_;
    Input input_;
    FontLibrary fonts_;
    SpriteLibrary sprites_;
    UiSystem ui_;
    HeadlessDriver driver_;
    RewardedAds ads_;
    AdCountdownView* view_ = nullptr;
    std::shared_ptr<RewardedAd> ad_;
    std::vector<std::string> log_;
    int clicksBehind_ = 0;
};

TEST_F(AdCountdownViewTest, NothingShowsAndNothingIsBlockedWithoutAnAd) {
    EXPECT_FALSE(view_->AdPanelShowing());
    EXPECT_FALSE(view_->ConsentPanelShowing());
    Tap(kCentre);
    Tap(kCloseButton);
    EXPECT_EQ(clicksBehind_, 2) << "a hidden view catches no pointer";
}

TEST_F(AdCountdownViewTest, AnAdCountsDownInRealTimeWhilePausedAndEndsWatched) {
    ads_.SetDefaultAdapterClassName("LocalTestNetwork");
    ShowAd(3.0f);
    ASSERT_TRUE(view_->AdPanelShowing());
    EXPECT_EQ(view_->NetworkLabel().GetText(), "LocalTestNetwork");
    EXPECT_EQ(view_->SecondsLabel().GetText(), "3");
    const double start = world_.GetTime().unscaledTime;
    driver_.RunSeconds(1.5);
    // Half of the 3 seconds has passed, leaving about 1.5. The label reads "2", so the fraction is
    // not cut off.
    EXPECT_EQ(view_->SecondsLabel().GetText(), "2");
    EXPECT_TRUE(log_.empty());
    ASSERT_TRUE(driver_.RunUntil([this] { return !log_.empty(); }, 600));
    EXPECT_NEAR(world_.GetTime().unscaledTime - start, 3.0, 0.05);
    EXPECT_EQ(world_.GetTime().time, 0.0) << "game time stayed paused throughout";
    // The wait above stops at the first log entry, the reward; this frame gives the closing
    // callback time to arrive.
    driver_.RunFrames(1);
    EXPECT_EQ(log_, (std::vector<std::string>{"reward", "closed"}));
    EXPECT_FALSE(view_->AdPanelShowing());
}

TEST_F(AdCountdownViewTest, TheAdIsDrawnOverTheGameAndGoneWhenItEnds) {
    SdlBackend backend(SdlBackend::Options{"test", 1080, 1920, true});
    ASSERT_TRUE(backend.IsOpen());
    // Glyph textures live on this back end: the fonts forget them before it goes.
    struct ForgetTextures {
        FontLibrary& fonts;
        // Declared after the back end, so it is destroyed before it, even when an assertion leaves
        // the test early.
        ~ForgetTextures() { fonts.SetBackend(nullptr); }
    } forget{fonts_};
    // The colour at a screen point (y up) of a drawn frame.
    auto colourAt = [&](glm::vec2 point) {
        backend.BeginFrame(Color::Black());
        ui_.Draw(backend);
        // Pixels are read after drawing but before the frame ends.
        auto image = backend.ReadPixels();
        backend.EndFrame();
        EXPECT_TRUE(image);
        // Image rows count down from the top, so y 300 reads row 1620. Row 1920 would be past the
        // end, so y must be at least 1. A missing image yields a default colour after the
        // expectation has recorded the failure.
        return image ? image->At(static_cast<int>(point.x), static_cast<int>(1920 - point.y))
                     : Color{};
    };
    // Away from the centre and both buttons, so only the panel or the game's image colours it.
    const glm::vec2 emptyPart{100, 300};
    EXPECT_TRUE(Near(colourAt(emptyPart), kGameColour));
    ShowAd(1.0f);
    const Color covered = colourAt(emptyPart);
    // The uncovered white image would sum to 3.
    EXPECT_LT(covered.r + covered.g + covered.b, 0.5f) << "a dark panel covers the game";
    EXPECT_FALSE(Near(colourAt(kCloseButton), covered)) << "the close button is drawn on it";
    ASSERT_TRUE(driver_.RunUntil([this] { return !log_.empty(); }, 600));
    EXPECT_TRUE(Near(colourAt(emptyPart), kGameColour));
}

TEST_F(AdCountdownViewTest, TheCloseButtonEndsTheAdWithoutTheReward) {
    ShowAd(5.0f);
    ASSERT_TRUE(view_->AdPanelShowing());
    Tap(kCloseButton);
    EXPECT_FALSE(view_->AdPanelShowing());
    // The panel hides within the tap's own frame, while the closing callback is given one more.
    driver_.RunFrames(1);
    EXPECT_EQ(log_, (std::vector<std::string>{"closed"}));
    EXPECT_EQ(clicksBehind_, 0) << "the close tap did not reach the game";
}

TEST_F(AdCountdownViewTest, TheScreenBehindGetsNoPointerWhileAnAdShows) {
    ShowAd(1.0f);
    // Taps all over the screen, the close button's corner excepted.
    for (glm::vec2 point :
         {kCentre, glm::vec2{5, 5}, glm::vec2{1075, 5}, glm::vec2{5, 1915}, kAcceptButton}) {
        Tap(point);
        EXPECT_EQ(clicksBehind_, 0) << point.x << "," << point.y;
        EXPECT_TRUE(ui_.IsPointerOverUi(point));
    }
    ASSERT_TRUE(driver_.RunUntil([this] { return !log_.empty(); }, 600));
    Tap(kCentre);
    EXPECT_EQ(clicksBehind_, 1) << "the game gets pointers back once the ad is over";
}

TEST_F(AdCountdownViewTest, TheConsentFormWaitsForAcceptAndBlocksTheScreen) {
    ConsentInformation consent(world_.GetMainThreadQueue(), presenter_);
    consent.SetConsentRequired(true);
    std::vector<std::string> answers;
    // Shared by both calls below, so the first "ok" is the update's answer and the second is the
    // form's.
    auto record = [&answers](std::optional<AdError> error) {
        answers.push_back(error ? "error:" + error->message : "ok");
    };
    consent.Update({}, record);
    driver_.RunFrames(1);
    consent.LoadAndShowConsentFormIfRequired(record);
    // The extra frame gives a form that did not wait time to answer, which would show up as a
    // second entry.
    driver_.RunFrames(2);
    ASSERT_EQ(answers, std::vector<std::string>{"ok"});
    ASSERT_TRUE(view_->ConsentPanelShowing()) << "an attached view makes the form wait";
    // A tap away from the accept button must neither answer the form nor reach the game.
    Tap(kCentre);
    EXPECT_EQ(clicksBehind_, 0);
    EXPECT_EQ(answers.size(), 1u);
    Tap(kAcceptButton);
    driver_.RunFrames(1);
    EXPECT_EQ(answers, (std::vector<std::string>{"ok", "ok"}));
    EXPECT_EQ(consent.ConsentStatus(), ConsentInformation::Status::Obtained);
    EXPECT_FALSE(view_->ConsentPanelShowing());
    Tap(kCentre);
    EXPECT_EQ(clicksBehind_, 1);
}

TEST_F(AdCountdownViewTest, ADestroyedViewEndsItsAdAndNoLongerHoldsConsentForms) {
    ShowAd(5.0f);
    // From here on the view pointer is stale, so the checks use only the log and the presenter.
    view_->GetSceneObject().Destroy();
    driver_.RunFrames(2);
    EXPECT_EQ(log_, (std::vector<std::string>{"closed"})) << "the caller is not left waiting";
    bool answered = false;
    // No frame runs after this call, so the answer must come before it returns.
    presenter_.PresentConsentForm([&answered](bool) { answered = true; });
    EXPECT_TRUE(answered) << "with no view the form is answered at once";
}

}  // namespace
}  // namespace Engine
