// Every reply the game-server and time-service clients parse: each gives a record or nothing,
// and a record's shown score is computed without fault.
#include <cstddef>
#include <cstdint>

#include "framework/online/NetworkRecords.h"
#include "framework/online/ServerTimeManager.h"
#include "fuzz/FuzzInput.h"

using namespace Quarn::Network;

namespace {

template <class Board>
void ShowBoard(const Board& board) {
    for (const auto& row : board.list) {
        (void)row.GetScore();
    }
    (void)board.selfData.GetScore();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Quarn::Fuzz::QuietConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Quarn::Fuzz::TextOf(data, size);
    (void)TransferWrapper::Parse(text);
    (void)SaveRedeemResult::Parse(text);
    (void)BanCheckResult::Parse(text);
    if (const auto story = StoryLeaderboardWrapper::Parse(text)) {
        ShowBoard(*story);
    }
    if (const auto tower = TowerLeaderboardWrapper::Parse(text)) {
        ShowBoard(*tower);
    }
    (void)Quarn::Main::ServerTimeManager::WorldTimeData::Parse(text);
    return 0;
}
