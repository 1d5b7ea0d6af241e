// A leaderboard reply as the board panels receive it: any body gives a board of at most the
// rows a board has, or nothing, and every row's shown score is computed without fault.
#include <cstddef>
#include <cstdint>

#include "framework/online/NetworkRecords.h"
#include "fuzz/FuzzInput.h"

using namespace Quarn::Network;

namespace {

template <class Board>
void Show(const Board& board) {
    if (board.list.size() > 1000) {
        Quarn::Fuzz::Fail("a board reply gave more rows than a board has");
    }
    for (const auto& row : board.list) {
        (void)row.GetScore();
        (void)row.GetUserID();
    }
    (void)board.selfData.GetScore();
    (void)board.selfData.GetRank();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Quarn::Fuzz::QuietConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Quarn::Fuzz::TextOf(data, size);
    if (const auto story = StoryLeaderboardWrapper::Parse(text)) {
        Show(*story);
    }
    if (const auto tower = TowerLeaderboardWrapper::Parse(text)) {
        Show(*tower);
    }
    (void)StatusReply::Parse(text);
    return 0;
}
