// LogEnums: name conversion of the analytics enumerations.
#include "framework/vocab/LogEnums.h"

#include <array>
#include <string_view>

namespace Quarn::Log {

namespace {

// Uses the enumeration value directly as an index, so each table must list its names in value
// order starting at 0. A value outside the table becomes its decimal number instead of reading
// past the end.
template <std::size_t N, typename E>
std::string NameOf(const std::array<std::string_view, N>& names, E value) {
    const auto index = static_cast<int>(value);
    if (index < 0 || static_cast<std::size_t>(index) >= N) {
        return std::to_string(index);
    }
    return std::string(names[static_cast<std::size_t>(index)]);
}

// Source is 0 and Sink is 1 in the header; swapping these texts would compile and report every
// flow under the opposite name.
constexpr std::array<std::string_view, 2> kFlowNames{"Source", "Sink"};
constexpr std::array<std::string_view, 3> kStatusNames{"Start", "Complete", "Fail"};
constexpr std::array<std::string_view, 3> kAdResultNames{"Complete", "Closed", "Failed"};
constexpr std::array<std::string_view, 1> kAdTypeNames{"Rewarded"};
// Names follow the declaration order of CustomEventID, whose values are implicit. A new event
// needs its name at the same position here and a larger array size; a size larger than the list
// would leave empty names at the end.
constexpr std::array<std::string_view, 26> kCustomEventNames{
    "EnterLogin",
    "LoginStepFetchServerTime",
    "LoginStepDownloadConfig",
    "LoginStepCheckVersion",
    "LoginStepCheckServerStatus",
    "LoginStepInitResources",
    "LoginStepChooseLoginMethod",
    "LoginStepLoadData",
    "LoginStepInitAD",
    "LoginStepAddressable",
    "EnterLobby",
    "LobbyStepCheckUnfinishedGame",
    "LobbyStepCheckS3Gift",
    "LobbyStepUnlockSystem",
    "LobbyStepStoreReview",
    "LobbyEventFinish",
    "ClickStartGame",
    "FirstEnterLobby",
    "EnterInGame",
    "InGameInitFinished",
    "FirstBoss",
    "FirstGameOver",
    "FirstSelectScroll",
    "GameOver",
    "UnlockSystem",
    "OpenSystem",
};
// Read row by row, the position is the reason's value: "EnhanceGold" opens the third row at index
// 8.
constexpr std::array<std::string_view, 17> kReasonNames{
    "NewDay",      "BlackMarket", "FastPlay",     "FastPlayDoubleReward",
    "AD",          "Quest",       "RoadProgress", "UpgradeFlag",
    "EnhanceGold", "TimeRecover", "ResetFlag",    "IdleIncome",
    "Free",        "ConvertTS",   "ChapterQuest", "GameOverDoubleReward",
    "UpgradePet",
};

// These tie the last enumerator to the table length, 25 + 1 = 26 events and 16 + 1 = 17 reasons.
// They compare lengths only, so the order must be kept by hand, and an enumerator added at the end
// has to replace the one named here.
static_assert(static_cast<std::size_t>(CustomEventID::OpenSystem) + 1 == kCustomEventNames.size());
static_assert(static_cast<std::size_t>(ResourceReason::UpgradePet) + 1 == kReasonNames.size());

}  // namespace

// Each overload pairs one enumeration with its table. NameOf accepts any pairing, so the compiler
// would not notice a wrong table.
std::string ToString(ResourceFlow value) {
    return NameOf(kFlowNames, value);
}
std::string ToString(ProgressionStatus value) {
    return NameOf(kStatusNames, value);
}
std::string ToString(AdResult value) {
    return NameOf(kAdResultNames, value);
}
std::string ToString(AdType value) {
    return NameOf(kAdTypeNames, value);
}
std::string ToString(CustomEventID value) {
    return NameOf(kCustomEventNames, value);
}
std::string ToString(ResourceReason value) {
    return NameOf(kReasonNames, value);
}

}  // namespace Quarn::Log
