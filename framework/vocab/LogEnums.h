// LogEnums: the enumerations of the analytics facade, each sent by its name.
#pragma once

#include <string>

namespace Quarn::Log {

/// Direction of a resource change.
enum class ResourceFlow { Source = 0, Sink = 1 };

/// Stage of a run reported as a progression event.
enum class ProgressionStatus { Start = 0, Complete = 1, Fail = 2 };

/// Outcome of a rewarded advertisement.
enum class AdResult { Complete = 0, Closed = 1, Failed = 2 };

/// Kind of advertisement.
enum class AdType { Rewarded = 0 };

/// Names of the custom analytics events, in declaration order.
enum class CustomEventID {
    EnterLogin,
    LoginStepFetchServerTime,
    LoginStepDownloadConfig,
    LoginStepCheckVersion,
    LoginStepCheckServerStatus,
    LoginStepInitResources,
    LoginStepChooseLoginMethod,
    LoginStepLoadData,
    LoginStepInitAD,
    LoginStepAddressable,
    EnterLobby,
    LobbyStepCheckUnfinishedGame,
    LobbyStepCheckS3Gift,
    LobbyStepUnlockSystem,
    LobbyStepStoreReview,
    LobbyEventFinish,
    ClickStartGame,
    FirstEnterLobby,
    EnterInGame,
    InGameInitFinished,
    FirstBoss,
    FirstGameOver,
    FirstSelectScroll,
    GameOver,
    UnlockSystem,
    OpenSystem,
};

/// The reason of a logged resource change; a free text may stand in its place.
enum class ResourceReason {
    NewDay = 0,
    BlackMarket = 1,
    FastPlay = 2,
    FastPlayDoubleReward = 3,
    AD = 4,
    Quest = 5,
    RoadProgress = 6,
    UpgradeFlag = 7,
    EnhanceGold = 8,
    TimeRecover = 9,
    ResetFlag = 10,
    IdleIncome = 11,
    Free = 12,
    ConvertTS = 13,
    ChapterQuest = 14,
    GameOverDoubleReward = 15,
    UpgradePet = 16,
};

/// The enumeration value's name ("Source", "FirstEnterLobby"); an unnamed value gives its
/// decimal number.
std::string ToString(ResourceFlow value);
std::string ToString(ProgressionStatus value);
std::string ToString(AdResult value);
std::string ToString(AdType value);
std::string ToString(CustomEventID value);
std::string ToString(ResourceReason value);

}  // namespace Quarn::Log
