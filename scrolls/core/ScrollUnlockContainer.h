// ScrollUnlockContainer: the rules that hold a scroll back from offers until the run is ready.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Quarn::Game {

class BaseGameScroll;
class PlayerData;

/// One rule: UnlockScroll is offered only when every scroll of preScrollList is active in the
/// run and, when Ability names an integer-readable attribute of the hero sheet, that attribute
/// exceeds Limit (IsExceed) or does not exceed it.
struct UnlockData {
    std::shared_ptr<BaseGameScroll> UnlockScroll;
    std::vector<std::shared_ptr<BaseGameScroll>> preScrollList;
    std::string Ability;
    bool IsExceed = true;
    int Limit = 0;
};

/// The unlock rules of the catalogue. The first rule naming a scroll is the one that counts.
class ScrollUnlockContainer {
public:
    std::vector<UnlockData> unlockedDatas;

    /// Whether the scroll may be offered now to the run whose hero sheet is given (null:
    /// outside a run).
    bool CheckUnlock(const BaseGameScroll* scroll, PlayerData* sheet) const;
    /// Whether every prerequisite is active (always, outside a run or without a list).
    bool CheckPreScrollPass(const UnlockData& data) const;
    /// Whether the value condition holds on the sheet (always, without an ability or a sheet).
    bool CheckValuePass(const UnlockData& data, PlayerData* sheet) const;
    /// Whether the run owns the scroll, or owns a chain that has reached it as a level.
    static bool CheckScrollActive(const BaseGameScroll* scroll);
};

}  // namespace Quarn::Game
