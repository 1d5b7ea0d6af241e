// ExpManager: the hero's run experience, its level and the weapon offer of a level-up.
#include "run/exp/ExpManager.h"

#include <cstdint>

#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/playstate/PlayState.h"
#include "run/GameManager.h"
#include "scrolls/ScrollEvents.h"
#include "scrolls/ScrollManager.h"

namespace Quarn::Game {

namespace {

constexpr int kWeaponOffers = 3;

std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t WrappingSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

}  // namespace

void ExpManager::OnCreate() {
    InSceneSingleton<ExpManager>::OnCreate();
    GetExp.Clear();
    OnUpdateLevelAndExp.Clear();
    curTotalExp = 0.0f;
    curExpData = ExpData{};
    setUp_ = false;
}

void ExpManager::OnStart() {
    if (GameManager* run = gameManager.Get(); run != nullptr && !subscribedRun_) {
        run->OnGameRestart.Add(this, &ExpManager::ResetExp);
        run->OnGameStart.Add(this, &ExpManager::InitExp);
        subscribedRun_ = true;
    }
    ComputePrefixSumExpList(RequireTable());
    GetExp.Add(this, &ExpManager::OnGetExp);
    // The run manager starts the run in the scene's first frame, before this manager's start
    // has subscribed to it: without this the level stays unannounced (the bar reads the top
    // level) until the first experience lands. A resume that set the level first keeps it.
    if (!setUp_) {
        InitExp();
    }
}

void ExpManager::OnDestroy() {
    if (GameManager* run = gameManager.Get(); subscribedRun_ && run != nullptr) {
        run->OnGameRestart.Remove(this, &ExpManager::ResetExp);
        run->OnGameStart.Remove(this, &ExpManager::InitExp);
    }
    subscribedRun_ = false;
    InSceneSingleton<ExpManager>::OnDestroy();
}

const std::vector<std::int32_t>& ExpManager::RequireTable() const {
    const GameManager* run = gameManager.Get();
    const Main::PlayState* app = run != nullptr ? run->App() : nullptr;
    if (!requireExpTable.empty() || app == nullptr) {
        return requireExpTable;
    }
    return app->IngameLevelRequireExp();
}

void ExpManager::ComputePrefixSumExpList(const std::vector<std::int32_t>& list) {
    prefixSumExpRequireList = list;
    for (std::size_t i = 1; i < prefixSumExpRequireList.size(); ++i) {
        prefixSumExpRequireList[i] =
            WrappingAdd(prefixSumExpRequireList[i], prefixSumExpRequireList[i - 1]);
    }
}

ExpData ExpManager::ComputeNewLevelAndExp(float addExp) {
    ExpData data;
    curTotalExp += addExp;
    if (prefixSumExpRequireList.empty()) {
        ComputePrefixSumExpList(RequireTable());
    }
    const std::vector<std::int32_t>& sums = prefixSumExpRequireList;
    const int count = static_cast<int>(sums.size());
    for (int i = 1; i < count; ++i) {
        data.levelExpLimit = WrappingSub(sums[i], sums[i - 1]);
        if (sums[i] < 0) {
            data.level = i + 1;
            data.levelCurExp = 0.0f;
            return data;
        }
        if (curTotalExp >= static_cast<float>(sums[i])) {
            continue;
        }
        data.level = i;
        data.levelCurExp = curTotalExp - static_cast<float>(sums[i - 1]);
        return data;
    }
    if (count > 1) {
        // Past the last sum of a table that never wraps: the top level, with its bar full,
        // instead of starting over at level 1.
        data.level = count - 1;
        data.levelCurExp = static_cast<float>(data.levelExpLimit);
    }
    return data;
}

void ExpManager::SetupExp(float totalExp) {
    setUp_ = true;
    curExpData = ComputeNewLevelAndExp(totalExp);
    OnUpdateLevelAndExp.Invoke(curExpData.level, curExpData.levelCurExp, curExpData.levelExpLimit);
}

void ExpManager::InitExp() {
    SetupExp(0.0f);
}

void ExpManager::ResetExp() {
    // A restart is a new run: it starts again from level 1, so the weapon offers of the first
    // levels come again (the restart's start event then announces the level).
    curTotalExp = 0.0f;
    curExpData = ExpData{};
}

std::vector<const ScrollData*> ExpManager::DrawOffers(int amount,
                                                      const std::vector<ScrollType>& types) {
    if (drawOffers) {
        return drawOffers(amount, types);
    }
    if (ScrollManager* scrolls = ScrollManager::Instance()) {
        return scrolls->GetScrolls(amount, types);
    }
    return {};
}

void ExpManager::OnGetExp(float exp) {
    const ExpData next = ComputeNewLevelAndExp(exp);
    const std::int32_t oldLevel = curExpData.level;
    curExpData = next;
    OnUpdateLevelAndExp.Invoke(curExpData.level, curExpData.levelCurExp, curExpData.levelExpLimit);
    if (curExpData.level <= oldLevel) {
        return;
    }
    const std::vector<ScrollType> types{ScrollType::Arrow, ScrollType::Sword};
    std::vector<const ScrollData*> offers = DrawOffers(kWeaponOffers, types);
    if (static_cast<int>(offers.size()) != kWeaponOffers) {
        return;
    }
    // One pick, one re-draw.
    Bus::Send<Bus::StartSelectWeapon>(std::move(offers), types, 1, 1);
}

}  // namespace Quarn::Game
