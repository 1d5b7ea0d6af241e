// Leaderboard: the story and tower boards, each player's best, and the display names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Quarn::Tools {

class Database;

/// One row of the story board: a player's best chapter and stage.
struct StoryRow {
    std::string playerId;
    std::string name;
    int chapter = 0;
    int stage = 0;
};

/// One row of the tower board: a player's best floor.
struct TowerRow {
    std::string playerId;
    std::string name;
    int floor = 0;
};

/// The caller's own place: rank from 1, or 0 (with zero scores) when the caller has no row.
struct SelfRank {
    int rank = 0;
    int chapter = 0;
    int stage = 0;
    int floor = 0;
};

/// A board as the game reads it: the top rows in rank order and the caller's own place.
template <typename Row>
struct Board {
    std::vector<Row> rows;
    SelfRank self;
};

/// Both boards over one names table. A board keeps one row per player, the best upload: the
/// story board orders by chapter, then stage, the tower board by floor, both highest first;
/// equal scores keep the order in which they were first reached, then the player id. The rank
/// in a caller's own row follows exactly the order of the listed rows.
class Leaderboard {
public:
    Leaderboard(Database& db, int topCount);

    /// Records a story result and the uploader's name; true when it was a new best.
    bool UploadStory(const std::string& playerId, const std::string& name, int chapter, int stage,
                     std::int64_t nowMillis);
    /// Records a tower result and the uploader's name; true when it was a new best.
    bool UploadTower(const std::string& playerId, const std::string& name, int floor,
                     std::int64_t nowMillis);
    /// Sets the name shown on both boards for the player.
    void Rename(const std::string& playerId, const std::string& name, std::int64_t nowMillis);

    /// The story board's top rows and selfId's place.
    Board<StoryRow> Story(const std::string& selfId);
    /// The tower board's top rows and selfId's place.
    Board<TowerRow> Tower(const std::string& selfId);

private:
    void SetName(const std::string& playerId, const std::string& name, std::int64_t nowMillis);

    Database& db_;
    int topCount_;
};

}  // namespace Quarn::Tools
