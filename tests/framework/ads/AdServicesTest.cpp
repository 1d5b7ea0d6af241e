// Tests of what an app run owns for advertisements, headless and in a window.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/services/CountdownAdPresenter.h"
#include "engine/services/RewardedAds.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/ads/AdCountdownView.h"
#include "engine/ui/input/Input.h"
#include "framework/ads/AdManager.h"
#include "framework/ads/AdServices.h"
#include "framework/ads/PrivacyManager.h"
#include "framework/events/Dispatcher.h"
#include "framework/singletons/SingletonWorld.h"

namespace Quarn::Main {
namespace {

// Checks that AdServices hands the advertisement and consent services of one app run to AdManager
// and PrivacyManager while it lives, and withdraws them when it is destroyed. The headless case
// has no countdown and no view, while the window fixture installs the UI toolkit first and gets a
// view at the root of the world. There a request travels as a ShowAD event through the dispatcher,
// and frames are stepped by hand until the panel shows and the countdown ends. Both setups use the
// same distinctive settings, so the ids read back from the managers can be traced to them.
AdSettings TestSettings() {
    AdSettings settings;
    settings.adUnitId = "unit-of-the-run";
    settings.consentTestDeviceIds = {"device-a", "device-b"};
    return settings;
}

TEST(AdServicesHeadless, HandsItsServicesAndSettingsToTheManagersAndTakesThemBack) {
    Engine::World world;
    Framework::SingletonWorld::Scope scope(world);
    {
        // The second argument selects the headless form. The inner block destroys the services
        // while the world and the singleton scope still live, so the managers can be asked again
        // afterwards.
        AdServices services(world, true, TestSettings());
        EXPECT_EQ(AdManager::Service(), &services.Ads());
        EXPECT_EQ(PrivacyManager::Service(), &services.Consent());
        EXPECT_EQ(AdManager::Instance()->AdUnitId(), "unit-of-the-run");
        EXPECT_EQ(PrivacyManager::TestDeviceIds(),
                  (std::vector<std::string>{"device-a", "device-b"}));
        EXPECT_NE(services.Headless(), nullptr);
        EXPECT_EQ(services.Countdown(), nullptr);
        EXPECT_EQ(services.View(), nullptr);
        EXPECT_EQ(world.FindFirstActive<Engine::AdCountdownView>(), nullptr);
    }
    EXPECT_EQ(AdManager::Service(), nullptr);
    EXPECT_EQ(PrivacyManager::Service(), nullptr);
}

// A world with the UI toolkit installed, as in a window.
class AdServicesWindowTest : public ::testing::Test {
protected:
    AdServicesWindowTest()
        : sprites_(std::filesystem::path(QUARN_SOURCE_DIR) / "data" / "sprites"),
          ui_(world_, input_, fonts_, sprites_) {
        ui_.SetScreenSize({1080, 1920});
        ui_.Install();
        world_.GetSceneManager().RegisterScene("Other", [](Engine::Scene&) {});
        services_ = std::make_unique<AdServices>(world_, false, TestSettings());
        AdManager::Instance();  // its first user creates it, as the login does
        // Two seconds is the length that the waiting times in the pause test are chosen around.
        services_->Ads().SetAdSeconds(2.0f);
        services_->Ads().Initialize([](const Engine::RewardedAds::InitializationStatus&) {});
        driver_.RunFrames(1);
    }
    // The services go while the world, the UI and the singleton scope still exist. A test that has
    // already reset the pointer is no problem, as resetting an empty unique_ptr does nothing.
    ~AdServicesWindowTest() override { services_.reset(); }

    void AskForAd() {
        std::function<void()> callback = [this] { ++rewards_; };
        Event::Dispatcher::Instance()->Dispatch("ShowAD", Event::EventArgs{callback});
        driver_.RunFrames(2);  // loaded, then on screen
    }

    // The order of the members matters: the scope, the UI and the driver are built from the world,
    // so it is constructed first and destroyed last.
    Engine::World world_;
    Framework::SingletonWorld::Scope scope_{world_};
    Engine::Input input_;
    Engine::FontLibrary fonts_;
    Engine::SpriteLibrary sprites_;
    Engine::UiSystem ui_;
    Engine::HeadlessDriver driver_{world_};
    std::unique_ptr<AdServices> services_;
    int rewards_ = 0;
};

TEST_F(AdServicesWindowTest, TheCountdownViewSitsAtTheRootAndOutlivesSceneLoads) {
    Engine::AdCountdownView* view = services_->View();
    ASSERT_NE(view, nullptr);
    Engine::SceneObject& object = view->GetSceneObject();
    EXPECT_EQ(object.Parent(), nullptr);
    EXPECT_EQ(object.Name(), AdServices::kViewObjectName);
    world_.GetSceneManager().LoadScene("Other");
    driver_.RunFrames(2);
    // The same address after the load shows that the view was kept and not built anew.
    EXPECT_EQ(services_->View(), view);
}

TEST_F(AdServicesWindowTest, AnAdvertisementRunsItsCountdownInRealTimeWhileTheGameIsPaused) {
    // A time scale of zero stops scaled game time, so the countdown can finish only if it runs on
    // unscaled time.
    world_.GetTime().timeScale = 0.0f;
    AskForAd();
    ASSERT_TRUE(services_->View()->AdPanelShowing());
    driver_.RunSeconds(1.5);
    // 1.5 seconds is short of the two-second advertisement; the further 1.0 brings the wait to 2.5
    // and past its end.
    EXPECT_EQ(rewards_, 0);
    driver_.RunSeconds(1.0);
    EXPECT_EQ(rewards_, 1);
    EXPECT_FALSE(services_->View()->AdPanelShowing());
    EXPECT_FLOAT_EQ(world_.GetTime().timeScale, 0.0f);
}

TEST_F(AdServicesWindowTest, GoingAwayDuringAnAdvertisementLeavesNothingDangling) {
    AskForAd();
    ASSERT_TRUE(services_->View()->AdPanelShowing());
    // The services are destroyed while the panel is still on screen, before the callback has been
    // called.
    services_.reset();
    EXPECT_EQ(AdManager::Service(), nullptr);
    driver_.RunFrames(3);  // the view's object goes at the end of the frame and ends the ad
    EXPECT_EQ(world_.FindFirstActive<Engine::AdCountdownView>(), nullptr);
    // An advertisement cut short this way does not call the reward callback.
    EXPECT_EQ(rewards_, 0);
}

}  // namespace
}  // namespace Quarn::Main
