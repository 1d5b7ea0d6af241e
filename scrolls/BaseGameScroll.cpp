// BaseGameScroll: the base of every scroll asset.
#include "scrolls/BaseGameScroll.h"

#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "run/GameManager.h"

namespace Quarn::Game {

namespace {

// Works out a scroll's value from its book level in the save and supplies the default grant hooks.
// The level is looked up under BookKey, turned into a value by ValueAtLevel and cached in
// currentLevelValue. Trigger and LoadRecover call UpdateCurrentValue before each OnTrigger, so an
// effect sees a raised book level. The remaining hooks are empty here and left to derived classes.
constexpr std::string_view kScrollWord = "Scroll";

}  // namespace

std::int32_t ScrollBookLevel(const Common::GameSave* save, std::string_view key) {
    if (save == nullptr || key.empty()) {
        return 0;
    }
    std::int32_t level = 0;
    return save->ScrollBook_ScrollLevel.TryGetRawValue(std::string(key), level) ? level : 0;
}

const Common::GameSave* CurrentScrollBookSave() {
    return Common::GameSaveManager::CurrentSave();
}

std::string BaseGameScroll::BookKey() const {
    // Searching from the end cuts only the last occurrence: "ScrollBowScroll" gives "ScrollBow".
    std::size_t at = name_.rfind(kScrollWord);
    if (at == std::string::npos) {
        return {};
    }
    return name_.substr(0, at) + name_.substr(at + kScrollWord.size());
}

float BaseGameScroll::ValueAtLevel(std::int32_t level) const {
    if (level >= 2) {
        // With base 10 and increase 2, level 3 gives 10 + 2 * 2 = 14.
        float increase = keyValueIncrease * static_cast<float>(level - 1);
        return keyValueBase + increase;
    }
    return keyValueBase;
}

float BaseGameScroll::CurrentLevelValue() {
    return CurrentLevelValue(CurrentScrollBookSave());
}

float BaseGameScroll::CurrentLevelValue(const Common::GameSave* save) {
    // Once filled, the cache wins over the save passed in; a different save counts only after
    // UpdateCurrentValue.
    if (!currentLevelValue) {
        currentLevelValue = ValueAtLevel(ScrollBookLevel(save, BookKey()));
    }
    return *currentLevelValue;
}

void BaseGameScroll::UpdateCurrentValue() {
    UpdateCurrentValue(CurrentScrollBookSave());
}

void BaseGameScroll::UpdateCurrentValue(const Common::GameSave* save) {
    std::size_t at = name_.rfind(kScrollWord);
    if (at == std::string::npos || at == 0) {
        // An empty cache makes the next CurrentLevelValue compute the value afresh.
        currentLevelValue.reset();
        return;
    }
    std::int32_t level = ScrollBookLevel(save, BookKey());
    // Levels 0 and 1 keep what the cache holds: the first read already used the base value.
    if (level >= 2) {
        currentLevelValue = ValueAtLevel(level);
    }
}

void BaseGameScroll::AddIntoPlayerData(PlayerData& /*data*/) {}

void BaseGameScroll::OnTrigger() {}

void BaseGameScroll::Remove(int /*activeTimes*/) {}

void BaseGameScroll::ResetValue() {}

ScrollExtraData BaseGameScroll::GetSaveData() {
    return {};
}

void BaseGameScroll::LoadRecover(int activeTimes, const ScrollExtraData& /*args*/) {
    for (int i = 0; i < activeTimes; ++i) {
        UpdateCurrentValue();
        OnTrigger();
    }
}

PlayerData* BaseGameScroll::RunSheet() const {
    GameManager* run = gameManager.Get();
    return run != nullptr ? &run->m_PlayerData() : nullptr;
}

void BaseGameScroll::Trigger() {
    UpdateCurrentValue();
    OnTrigger();
}

void BaseGameScroll::ReadOwnFields(RowReader& /*row*/) {}

}  // namespace Quarn::Game
