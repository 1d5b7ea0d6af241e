// FlagGroupManager: dealing, settling and timing out one group of flag gates.
#include "run/FlagGroupManager.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "run/GameManager.h"
#include "run/ItemManager.h"
#include "run/flags/FlagBuffItem.h"

namespace Quarn::Flag {

namespace {

// Without a dealer of its own the group draws from its run's flag-bonus table.
std::vector<Game::BuffData> DealFromRun(Game::GameManager* run, int count) {
    Game::ItemManager* items = run != nullptr ? run->GetItemManager() : nullptr;
    if (items == nullptr) {
        Engine::Log::Error(
            "FlagGroupManager: no flag bonus table is set; the flags stay as they are");
        return {};
    }
    return items->GetRandomFlagBuff(count);
}

}  // namespace

void FlagGroupManager::Init() {
    ++life_;
    settled_ = false;
    std::vector<Game::BuffData> bonuses;
    const int count = static_cast<int>(flags.size());
    bonuses = dealFlagBuffs ? dealFlagBuffs(count) : DealFromRun(gameManager.Get(), count);
    for (std::size_t i = 0; i < flags.size() && i < bonuses.size(); ++i) {
        FlagBuffItem* flag = flags[i].Get();
        if (flag == nullptr) {
            continue;
        }
        flag->Init(this, bonuses[i]);
        flag->GetSceneObject().SetActive(true);
    }
}

void FlagGroupManager::OnFlagTrigger(std::int32_t triggerFlagIdx) {
    if (settled_) {
        return;  // a second body in the same step, or a stale contact
    }
    settled_ = true;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        FlagBuffItem* flag = flags[i].Get();
        if (flag == nullptr) {
            continue;
        }
        if (static_cast<std::int64_t>(i) == triggerFlagIdx) {
            flag->GetSceneObject().SetActive(false);
        } else {
            flag->SetVolumeEnabled(false);
        }
    }
    if (triggerFlagIdx < 0 || static_cast<std::size_t>(triggerFlagIdx) >= flags.size()) {
        Engine::Log::Error(
            "FlagGroupManager: a flag with index {} is not in its group's list; no flag is taken "
            "away",
            triggerFlagIdx);
    }
    farAway_ = RaiseFarAwayLater(life_);
}

Engine::Task<void> FlagGroupManager::RaiseFarAwayLater(std::uint64_t life) {
    auto wait = Engine::Delay(kFarAwayDelay, Engine::TimeMode::Unscaled).Quietly();
    if (!co_await wait) {
        co_return;  // the group went with its scene
    }
    if (life != life_) {
        co_return;  // returned and taken again meanwhile
    }
    OnHeroFarAway.Invoke();
}

}  // namespace Quarn::Flag
