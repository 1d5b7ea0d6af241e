// A game that cannot keep the player's data stops before its first scene: no new account, no
// request to any server, and a reason the player can act on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/LogCapture.h"
#include "tests/app/AppFixture.h"

namespace Quarn {
namespace {

class StorageFailureTest : public Testing::AppFixture {};

TEST_F(StorageFailureTest, AStoreThatCannotBeOpenedStopsTheGameBeforeTheLogin) {
    // The player folder's place is taken by a file: nothing can be created under it.
    std::filesystem::remove_all(root / "home");
    std::ofstream(root / "home") << "not a folder";
    Engine::LogCapture log;
    Build();
    ASSERT_TRUE(app->StorageFailure().has_value());
    EXPECT_NE(app->StorageFailure()->find("prefs.db"), std::string::npos) << *app->StorageFailure();
    app->Start();
    driver->RunFrames(60);
    EXPECT_NE(ActiveScene(), "Init") << "the start scene was not loaded";
    EXPECT_NE(ActiveScene(), "Login") << "nor the login";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "the player's data cannot be kept"));
}

TEST_F(StorageFailureTest, AStoreThatOpensStartsTheGame) {
    Build();
    EXPECT_FALSE(app->StorageFailure().has_value());
}

}  // namespace
}  // namespace Quarn
