// The remote switch that turns advertisements off hides advertisement buttons.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/services/HttpClient.h"
#include "framework/buybuttons/IAPProductConfig.h"
#include "framework/online/OnlineSettings.h"
#include "framework/online/S3ConfigManager.h"
#include "tests/framework/buybuttons/BuyButtonFixture.h"

namespace Quarn::BuyButton {
namespace {

// Serves the remote configuration from a file in the fixture's folder.
class AdSwitchTest : public Testing::BuyButtonFixture {
protected:
    // Keeps the current settings before replacing them, since they are shared by the whole
    // process. The changed copy points the configuration host at the fixture's folder, which the
    // base class has already created.
    AdSwitchTest() : savedSettings_(Network::OnlineSettings::Current()) {
        Network::OnlineSettings settings = savedSettings_;
        settings.configHost = "file://" + folder_.string();
        Network::OnlineSettings::Install(settings);
        Engine::HttpSettings readsFiles;
        // Needed because the host set above is a file address.
        readsFiles.allowFileUrls = true;
        http_ = std::make_unique<Engine::HttpClient>(world_.GetMainThreadQueue(), readsFiles);
    }
    // Runs before the base destructor, so the client is gone by the time that one steps its last
    // frames and deletes the folder with the served file.
    ~AdSwitchTest() override {
        http_.reset();
        Network::OnlineSettings::Install(savedSettings_);
    }

    // Writes the configuration, downloads it and waits until it is in place, so it must be called
    // before a button is set up. It returns void because the ASSERT macros require that.
    void LoadConfig(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the download begins.
        std::ofstream(folder_ / "server.config") << text;
        Network::S3ConfigManager* manager = Network::S3ConfigManager::Instance();
        manager->SetHttpClient(http_.get());
        Engine::Task<bool> download = manager->DownloadMainConfigAsync();
        // The file is read on a worker thread; bounded in real time, never sleeping.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!download.IsDone() && std::chrono::steady_clock::now() < deadline) {
            // The client was given the world's main thread queue, so the world has to keep
            // stepping for the result to arrive.
            Frame();
        }
        // Checked before Result is read, since the loop also ends when the ten seconds run out.
        ASSERT_TRUE(download.IsDone());
        ASSERT_TRUE(download.Result());
        ASSERT_NE(manager->GetMainConfig(), nullptr);
    }

    Network::OnlineSettings savedSettings_;
    std::unique_ptr<Engine::HttpClient> http_;
};

TEST_F(AdSwitchTest, AdvertisementButtonsHideWhenAdvertisementsAreOff) {
    LoadConfig(R"({"ad_enable": 0})");
    // The settings below keep a pointer to these products, so both must live until the loop is
    // over.
    Store::IAPProductConfig adGift;
    adGift.store_product_id = "AD";
    Store::IAPProductConfig freeGift;
    freeGift.store_product_id = "FREE";
    struct Case {
        BuyButtonSetting setting;
        bool shown;
    };
    // The switch catches each way of making an advertisement button: by flag, by flag with a
    // description, and by a product whose store id is "AD". The free product and the plain button
    // show that the others are left alone.
    std::vector<Case> cases = {
        {BuyButtonSetting(
             true, [] {}, ButtonColor::Green),
         false},
        {BuyButtonSetting(
             true, [] {}, ButtonColor::Green, std::string("Double")),
         false},
        {BuyButtonSetting(&adGift, ButtonColor::Green), false},
        {BuyButtonSetting(&freeGift, ButtonColor::Green), true},
        {BuyButtonSetting(
             "Go", [] {}, ButtonColor::Blue),
         true},
    };
    for (const Case& c : cases) {
        // Each case needs a new button, because one that has been hidden does not come back, as
        // the next test shows.
        UIBuyButton& button = MakeButton();
        button.Setup(c.setting);
        EXPECT_EQ(button.GetSceneObject().ActiveSelf(), c.shown) << ToString(c.setting.buttonType);
    }
}

// The second setting is an ordinary one that would be shown on a new button. Setup therefore does
// not switch the object back on, and a hidden button cannot be reused.
TEST_F(AdSwitchTest, HiddenButtonStaysHiddenWhenSetUpAgain) {
    LoadConfig(R"({"ad_enable": 0})");
    UIBuyButton& button = MakeButton();
    button.Setup(BuyButtonSetting(
        true, [] {}, ButtonColor::Green));
    button.Setup(BuyButtonSetting(
        "Go", [] {}, ButtonColor::Blue));
    EXPECT_FALSE(button.GetSceneObject().ActiveSelf());
}

// The same setting as in the hiding tests with only the switch changed, so the hiding there comes
// from the configuration and not from the setting.
TEST_F(AdSwitchTest, AdvertisementButtonsShowWhenAdvertisementsAreOn) {
    LoadConfig(R"({"ad_enable": 1})");
    UIBuyButton& button = MakeButton();
    button.Setup(BuyButtonSetting(
        true, [] {}, ButtonColor::Green));
    EXPECT_TRUE(button.GetSceneObject().ActiveSelf());
}

}  // namespace
}  // namespace Quarn::BuyButton
