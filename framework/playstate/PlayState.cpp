// PlayState: the binding to the app root, and the rewards and chapter numbers that need no root.
#include "framework/playstate/PlayState.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "engine/core/Log.h"
#include "framework/save/QuarnItem.h"

namespace Quarn::Main {

namespace {

using Framework::Decimal;

// A function-local static is built on first use, so Bind works even when called from another
// file's static initialiser.
PlayState::Access& BoundAccess() {
    static PlayState::Access access;
    return access;
}

}  // namespace

void PlayState::Bind(Access access) {
    BoundAccess() = access;
}

// Before Bind both function pointers are null, which reads as no root.
bool PlayState::IsExist() {
    const Access& access = BoundAccess();
    return access.isExist != nullptr && access.isExist();
}

PlayState* PlayState::Instance() {
    const Access& access = BoundAccess();
    return access.instance != nullptr ? access.instance() : nullptr;
}

// A tie goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
void PlayState::AddReward(RewardList& list, const char* name, Decimal amount) {
    list.push_back(std::make_shared<Common::QuarnItem>(name, Decimal::RoundHalfEven(amount)));
}

// Gold comes first, then at most one group chosen by the level's last digit. Level 20 gives 20 / 2
// * 100 + 100 = 1100 gold, 5 epic tickets (2 raised to the minimum) and 1 flag stone.
PlayState::RewardList PlayState::GetMainChallengeReward(int level) {
    RewardList list;
    // The integer division comes first, so gold rises every second level: 6 and 7 both give 400.
    AddReward(list, "Currency_Gold", Decimal(level / 2 * 100 + 100));
    const auto clamp = [](int value, int low, int high) {
        return std::max(std::min(value, high), low);
    };
    // A 32-bit square that wraps, as the reward rule's integer arithmetic does.
    const auto square = static_cast<std::int32_t>(static_cast<std::uint32_t>(level) *
                                                  static_cast<std::uint32_t>(level));
    switch (level % 10) {
        case 0:
            // Stays at 5 through level 50, gives 6 at level 60 and stops at 10 from level 100.
            AddReward(list, "Currency_ScrollTicket_Epic", Decimal(clamp(level / 10, 5, 10)));
            AddReward(list, "Currency_FlagStone", Decimal(1));
            break;
        case 1:
        case 3:
        case 6:
        case 8:
            // Steps up by 10 for every five levels: level 13 gives 13 / 5 * 10 + 100 = 120.
            AddReward(list, "Currency_ScrollDust", Decimal(level / 5 * 10 + 100));
            break;
        case 2:
            AddReward(list, "Currency_ScrollTicket_Normal", Decimal(level > 100 ? 5 : 2));
            break;
        case 4:
        case 9:
            // Both divisions drop their remainder. Level 49 gives 4 + 2 = 6, raised to 10; level
            // 199 gives 19 + 39 = 58.
            AddReward(list, "Currency_ScrollStone",
                      Decimal(clamp(level / 10 + square / 1000, 10, 300)));
            break;
        case 5:
            // Level 15 gives 2 (1 raised to the minimum), level 35 gives 3, and from level 55 on
            // it is 5.
            AddReward(list, "Currency_ScrollTicket_Normal", Decimal(clamp(level / 10, 2, 5)));
            break;
        case 7:
            AddReward(list, "Currency_ScrollTicket_Normal", Decimal(level > 100 ? 5 : 3));
            break;
        default:
            break;  // a negative level has no second item
    }
    return list;
}

int PlayState::ModeToChapterIdx(GameMode mode) {
    switch (mode) {
        case GameMode::Normal:
            return 1;
        case GameMode::Hard:
            return 2;
        case GameMode::Hell:
            return 3;
        case GameMode::Sub1:
        case GameMode::Sub2:
        case GameMode::Sub3:
        case GameMode::Sub4:
        case GameMode::Main:
            Engine::Log::Error("Not Valid Mode");
            return -1;
        default:
            break;
    }
    // The number in the name: "C12" gives 12 (a value without a name is its own number).
    std::string digits;
    // Drops each 'C' and keeps the other characters in order, so the text must be a plain number
    // once the letter is gone.
    for (char c : ToString(mode)) {
        if (c != 'C') {
            digits += c;
        }
    }
    int chapter = 0;
    // from_chars reports failure without throwing and leaves chapter untouched, so text that does
    // not start with a number gives 0.
    std::from_chars(digits.data(), digits.data() + digits.size(), chapter);
    return chapter;
}

}  // namespace Quarn::Main
