// Tests of the platform links: browser, clipboard, review prompt, version and quit.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/services/Application.h"
#include "engine/services/Browser.h"
#include "engine/services/Clipboard.h"
#include "engine/services/StoreReview.h"

namespace Engine {
namespace {

TEST(BrowserTest, OnlyWebLinksReachThePlatform) {
    std::vector<std::string> opened;
    Browser browser([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    LogCapture log;
    const char* accepted[] = {"https://example.com/store?id=1", "HTTPS://example.com",
                              "http://127.0.0.1:8080/x#y"};
    // Plain http leaves the device unencrypted, and credentials in a link hide its host.
    const char* refused[] = {"HTTP://example.com",
                             "http://example.com/store",
                             "https://user:pass@example.com/",
                             "https://example.com@evil.example/",
                             "file:///etc/passwd",
                             "javascript:alert(1)",
                             "intent://x#Intent;end",
                             "market://details?id=x",
                             "https://",
                             "https:///path",
                             "https://a b.com",
                             "https://example.com/\nrm",
                             "",
                             "ftp://example.com"};
    for (const char* url : accepted) {
        EXPECT_TRUE(browser.OpenUrl(url)) << url;
    }
    for (const char* url : refused) {
        EXPECT_FALSE(browser.OpenUrl(url)) << url;
    }
    EXPECT_EQ(opened, std::vector<std::string>(std::begin(accepted), std::end(accepted)));
    EXPECT_EQ(browser.LastOpenedUrl(), "http://127.0.0.1:8080/x#y");
    EXPECT_EQ(log.Count(LogLevel::Warning), static_cast<int>(std::size(refused)));
}

TEST(BrowserTest, TheDefaultOpenerOnlyLogsWithoutAWindow) {
    Browser browser;
    LogCapture log;
    EXPECT_TRUE(browser.OpenUrl("https://example.com/page"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "https://example.com/page"));
}

TEST(ClipboardTest, KeepsTextWithoutAVideoSubsystem) {
    Clipboard clipboard;
    EXPECT_EQ(clipboard.GetText(), "");
    clipboard.SetText("TRANSFER-CODE-123");
    EXPECT_EQ(clipboard.GetText(), "TRANSFER-CODE-123");
}

TEST(ClipboardTest, WorksUnderTheOffscreenVideoDriver) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        Clipboard clipboard;
        clipboard.SetText("玩家 id 42");
        EXPECT_EQ(clipboard.GetText(), "玩家 id 42");
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

TEST(StoreReviewTest, LaunchNeedsASuccessfulRequest) {
    StoreReview review;
    std::vector<StoreReview::Result> results;
    auto record = [&](const StoreReview::Result& result) { results.push_back(result); };
    LogCapture log;
    review.LaunchReview(record);
    review.RequestReview(record);
    review.LaunchReview(record);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_FALSE(results[0].ok);
    EXPECT_FALSE(results[0].error.empty());
    EXPECT_TRUE(results[1].ok);
    EXPECT_TRUE(results[2].ok);
    EXPECT_EQ(review.PromptsShown(), 1);

    StoreReview unavailable(false, "no store on this device");
    StoreReview::Result failed;
    unavailable.RequestReview([&](const StoreReview::Result& result) { failed = result; });
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.error, "no store on this device");
}

// Keeping the screen awake is the platform's screen saver switched off, both for a display
// that is up and for one that opens later.
TEST(ApplicationTest, KeepingTheScreenAwakeAsksThePlatform) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    Application::KeepScreenAwake(false);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_TRUE(Application::ScreenMaySleep());
    Application::KeepScreenAwake(true);
    EXPECT_FALSE(Application::ScreenMaySleep());
    Application::KeepScreenAwake(false);
    EXPECT_TRUE(Application::ScreenMaySleep());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);

    Application::KeepScreenAwake(true);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_FALSE(Application::ScreenMaySleep());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
    SDL_ResetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER);
}

TEST(ApplicationTest, VersionAndQuit) {
    EXPECT_EQ(Application::VersionText(), QUARN_VERSION_TEXT);
    EXPECT_FALSE(Application::VersionText().empty());
    Application app;
    app.Quit();
    EXPECT_TRUE(app.QuitRequested());
    int handled = 0;
    app.SetQuitHandler([&] { ++handled; });
    app.Quit();
    EXPECT_EQ(handled, 1);
}

}  // namespace
}  // namespace Engine
