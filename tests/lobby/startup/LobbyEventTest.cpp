// The start-up sequence's own rule for the start-button tutorial: only an account without any
// system record is pointed at it.
#include <gtest/gtest.h>

#include "lobby/startup/LobbyEvent.h"
#include "tests/lobby/LobbyFixture.h"

namespace Quarn::Lobby {
namespace {

class LobbyEventTest : public Testing::LobbyFixture {
protected:
    LobbyEvent& Enter() { return World().CreateObject("LobbyEvent").AddComponent<LobbyEvent>(); }
    bool RunUntilFinished(LobbyEvent& startup) {
        for (int frame = 0; frame < 30 && !startup.IsFinished(); ++frame) {
            World().Step(1.0f / 60.0f);
        }
        return startup.IsFinished();
    }
};

TEST_F(LobbyEventTest, OnlyAnAccountWithoutAnySystemRecordIsPointedAtTheStartButton) {
    Listen("Tutorial_StartBtn");
    ASSERT_TRUE(RunUntilFinished(Enter()));
    EXPECT_EQ(CountOf("Tutorial_StartBtn"), 1);
    EXPECT_EQ(Save().Quest_Goal.GetValueOrDefault("Login_Daily", 0), 1);

    Save().SystemLock.Set("Store", 0);  // still closed, but a record all the same
    ASSERT_TRUE(RunUntilFinished(Enter()));
    EXPECT_EQ(CountOf("Tutorial_StartBtn"), 1);
    EXPECT_EQ(Save().Quest_Goal.GetValueOrDefault("Login_Daily", 0), 2);
}

}  // namespace
}  // namespace Quarn::Lobby
