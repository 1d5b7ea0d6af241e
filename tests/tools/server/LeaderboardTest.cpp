// Tests of the leaderboard: uploads keep each player's best, boards list in rank order with the
// caller's own place, and renames show on both boards.
#include <gtest/gtest.h>

#include "tests/tools/server/ServerFixture.h"

namespace Quarn::Tools::Testing {
namespace {

// Uploads scores over HTTP and reads the story and tower boards back as a given player sees them.
// Upload moves the server's clock on after each score, so the order of calls in a test is also the
// order in which scores were reached. Board returns the ranked list together with selfData, the
// caller's own place. The tests cover ranking, keeping the best score, separate boards, renames,
// the token and refused input.
class LeaderboardTest : public ServerFixture {
protected:
    void Upload(const nlohmann::ordered_json& body) {
        const auto result = Post(WithToken("/api/leaderboard/upload"), body);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on with that score missing.
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200) << result->body;
        // Ties are broken by who reached a score first, so time moves between uploads.
        Server().Clock().Advance(1s);
    }
    nlohmann::json Board(const std::string& kind, const std::string& playerId) {
        const auto result =
            Get(WithToken("/api/leaderboard/full/" + kind + "?playerId=" + playerId));
        EXPECT_TRUE(result);
        // 0 stands in for a request without an answer, so the status is not read from an empty
        // result.
        EXPECT_EQ(result ? result->status : 0, 200);
        return Body(result);
    }
};

TEST_F(LeaderboardTest, StoryBoardRanksByChapterThenStageThenFirstReached) {
    Upload(StoryUpload("p-a", "Alpha", 1, 30));
    Upload(StoryUpload("p-b", "Bravo", 2, 5));
    Upload(StoryUpload("p-c", "Charlie", 1, 45));
    Upload(StoryUpload("p-d", "Delta", 1, 45));  // ties with Charlie, reached later

    const auto board = Board("story", "p-d");
    const auto& list = board["list"];
    ASSERT_EQ(list.size(), 4u);
    // Bravo leads with chapter 2 although stage 5 is the lowest. Charlie and Delta tie on chapter
    // 1, stage 45, and Charlie got there a second earlier. Alpha follows with stage 30.
    const std::string order[] = {"p-b", "p-c", "p-d", "p-a"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(list[i]["playerId"], order[i]) << i;
    }
    // The whole row is compared, so an extra or missing field fails as well; the order of the keys
    // does not matter.
    EXPECT_EQ(list[0], (nlohmann::json{
                           {"playerId", "p-b"}, {"name", "Bravo"}, {"chapter", 2}, {"stage", 5}}));
    EXPECT_EQ(board["selfData"], (nlohmann::json{{"rank", 3}, {"chapter", 1}, {"stage", 45}}));
}

TEST_F(LeaderboardTest, ALowerUploadKeepsTheBest) {
    Upload(StoryUpload("p-a", "Alpha", 3, 10));
    // Stage 50 is higher than 10, but chapter 2 is below chapter 3, so the stored 3/10 has to
    // stay. Comparing the two fields separately would wrongly give 3/50.
    Upload(StoryUpload("p-a", "Alpha", 2, 50));
    Upload(StoryUpload("p-a", "Alpha", 3, 9));
    Upload(TowerUpload("p-a", "Alpha", 20));
    Upload(TowerUpload("p-a", "Alpha", 12));
    EXPECT_EQ(Board("story", "p-a")["selfData"],
              (nlohmann::json{{"rank", 1}, {"chapter", 3}, {"stage", 10}}));
    EXPECT_EQ(Board("tower", "p-a")["selfData"], (nlohmann::json{{"rank", 1}, {"floor", 20}}));
}

TEST_F(LeaderboardTest, TowerBoardHasItsOwnRowsAndOwnPlace) {
    // A player with only a story score must not show up on the tower board, which therefore lists
    // two rows.
    Upload(StoryUpload("p-story", "Story", 1, 1));
    Upload(TowerUpload("p-a", "Alpha", 7));
    Upload(TowerUpload("p-b", "Bravo", 15));

    const auto board = Board("tower", "p-a");
    ASSERT_EQ(board["list"].size(), 2u);
    EXPECT_EQ(board["list"][0],
              (nlohmann::json{{"playerId", "p-b"}, {"name", "Bravo"}, {"floor", 15}}));
    EXPECT_EQ(board["selfData"], (nlohmann::json{{"rank", 2}, {"floor", 7}}));
}

TEST_F(LeaderboardTest, ACallerWithoutARowGetsRankZero) {
    Upload(TowerUpload("p-a", "Alpha", 7));
    for (const std::string kind : {"story", "tower"}) {
        const auto board = Board(kind, "nobody");
        // Real ranks start at 1, so 0 can mean that the caller has no row.
        EXPECT_EQ(board["selfData"]["rank"], 0) << kind;
    }
    // Nobody has a story score here; the list must be an empty array, not null or left out.
    EXPECT_EQ(Board("story", "nobody")["list"], nlohmann::json::array());
    // The game always sends the id; a missing one is simply nobody.
    EXPECT_EQ(Body(Get(WithToken("/api/leaderboard/full/tower")))["selfData"]["rank"], 0);
}

TEST_F(LeaderboardTest, OwnRankIsCountedBeyondTheListedTop) {
    // Floors fall from 1000 for p-0 to 896 for p-104, so there are no ties and p-104 is last of
    // 105.
    for (int i = 0; i < 105; ++i) {
        Upload(TowerUpload("p-" + std::to_string(i), "Player" + std::to_string(i), 1000 - i));
    }
    const auto board = Board("tower", "p-104");
    // The list stops at 100 rows, but the caller's rank is counted over all players, so it is 105
    // and not 0 or 100.
    EXPECT_EQ(board["list"].size(), 100u);
    EXPECT_EQ(board["selfData"]["rank"], 105);
}

TEST_F(LeaderboardTest, RenameShowsOnBothBoards) {
    Upload(StoryUpload("p-a", "Alpha", 1, 3));
    Upload(TowerUpload("p-a", "Alpha", 4));
    // The new name mixes Latin and Chinese characters, so the check also covers UTF-8 text on its
    // way in and out.
    nlohmann::ordered_json rename = {{"playerId", "p-a"}, {"newName", "Zeta_勇者"}};
    const auto result = Post(WithToken("/api/leaderboard/rename"), Signed(rename, "p-a", 424242));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    // One rename must reach both boards, although the scores came from separate uploads.
    EXPECT_EQ(Board("story", "p-a")["list"][0]["name"], "Zeta_勇者");
    EXPECT_EQ(Board("tower", "p-a")["list"][0]["name"], "Zeta_勇者");
}

TEST_F(LeaderboardTest, BoardsNeedTheToken) {
    // The first two paths carry no token and the third a wrong one; reading a board is refused in
    // both cases.
    for (const std::string path :
         {"/api/leaderboard/full/story?playerId=p-a", "/api/leaderboard/full/tower?playerId=p-a",
          "/api/leaderboard/full/story?playerId=p-a&token=wrong"}) {
        const auto result = Get(path);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 403) << path;
    }
}

TEST_F(LeaderboardTest, UploadsOutsideTheGamesRangesAreBadRequests) {
    // In turn: chapters 0 and 41, a negative stage, a negative floor, an empty name, a name of 17
    // characters, a name with a line break, and an empty player id.
    const nlohmann::ordered_json cases[] = {
        StoryUpload("p-a", "Alpha", 0, 5),     StoryUpload("p-a", "Alpha", 41, 5),
        StoryUpload("p-a", "Alpha", 1, -1),    TowerUpload("p-a", "Alpha", -3),
        StoryUpload("p-a", "", 1, 5),          StoryUpload("p-a", "Seventeen_letters", 1, 5),
        StoryUpload("p-a", "Bad\nName", 1, 5), StoryUpload("", "Alpha", 1, 5),
    };
    for (const auto& body : cases) {
        const auto result = Post(WithToken("/api/leaderboard/upload"), body);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400) << body.dump();
    }
    auto mixed = TowerUpload("p-a", "Alpha", 3);
    // The body is otherwise a tower upload with a floor in range; only the unknown mode is put in
    // its place.
    mixed["mode"] = "arena";
    EXPECT_EQ(Post(WithToken("/api/leaderboard/upload"), mixed)->status, 400);
}

}  // namespace
}  // namespace Quarn::Tools::Testing
