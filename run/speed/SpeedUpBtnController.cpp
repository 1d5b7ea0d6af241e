// SpeedUpBtnController: the run's game-speed button and the speed it stands at.
#include "run/speed/SpeedUpBtnController.h"

#include "engine/core/World.h"
#include "framework/clock/TimeManager.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/playstate/PlayState.h"
#include "run/GameManager.h"

namespace Quarn::Game {

namespace {

using ResetAll = void (SpeedUpBtnController::*)();
using ResetForBoss = void (SpeedUpBtnController::*)(BaseEnemy*);
// ResetSpeedMulti is overloaded, so these typed pointers pick the overload for each event. Adding
// and removing name the same constant, which keeps the two calls matched.
constexpr ResetAll kResetAll = &SpeedUpBtnController::ResetSpeedMulti;
constexpr ResetForBoss kResetForBoss = &SpeedUpBtnController::ResetSpeedMulti;

// Compares the enum's integer values, so Sub1, Main and whatever is numbered between them count as
// challenge modes; renumbering the enum changes the answer.
bool IsChallengeMode(Main::GameMode mode) {
    const auto value = static_cast<std::int32_t>(mode);
    return value >= static_cast<std::int32_t>(Main::GameMode::Sub1) &&
           value <= static_cast<std::int32_t>(Main::GameMode::Main);
}

}  // namespace

float SpeedUpBtnController::GetSpeedMulti() const {
    switch (speedUpLevel) {
        case 0:
            return originMulti;
        case 1:
            return firstLevelMulti;
        case 2:
            return secondLevelMulti;
        case 3:
            return thirdLevelMulti;
        default:
            return 0.0f;
    }
}

void SpeedUpBtnController::OnStart() {
    if (GameManager* run = gameManager.Get()) {
        run->OnGameRestart.Add(this, kResetAll);
        run->OnBigBossMeet.Add(this, kResetForBoss);
        run->OnGameStart.Add(this, &SpeedUpBtnController::SetMaxSpeedLevel);
        // Remembers that the handlers were added, so OnDestroy removes them only after a start
        // that found a run.
        listening_ = true;
        // Also called directly, so the level count is right before the first game start is heard.
        SetMaxSpeedLevel();
    }
    speedUpLevel = 0;
    UpdateIcon();
}

void SpeedUpBtnController::OnDestroy() {
    GameManager* run = gameManager.Get();
    // The run can be gone before the button; there is then nothing left to unsubscribe from.
    if (listening_ && run != nullptr) {
        run->OnGameRestart.Remove(this, kResetAll);
        run->OnBigBossMeet.Remove(this, kResetForBoss);
        run->OnGameStart.Remove(this, &SpeedUpBtnController::SetMaxSpeedLevel);
    }
    listening_ = false;
}

// With two levels the presses go 0, 1, 0; with three they go 0, 1, 2, 0, which is 1, 1.5, 2 and 1
// again at the default multipliers.
void SpeedUpBtnController::OnClickBtn() {
    if (gameManager.Get() == nullptr) {
        return;
    }
    // A level count set to nothing by hand would divide by zero: stay at level 0 then.
    const std::int32_t next = maxSpeedLevel > 0 ? (speedUpLevel + 1) % maxSpeedLevel : 0;
    SetLevel(next);
}

void SpeedUpBtnController::SetMaxSpeedLevel() {
    maxSpeedLevel = IsMonthlyCardActive() ? 3 : 2;
}

void SpeedUpBtnController::ResetSpeedMulti() {
    SetLevel(0);
}

// The boss is unused; the parameter is there to fit the event's signature. Without a run the mode
// is unknown and the speed is reset.
void SpeedUpBtnController::ResetSpeedMulti(BaseEnemy* /*boss*/) {
    GameManager* run = gameManager.Get();
    if (run != nullptr && IsChallengeMode(run->CurMode())) {
        return;
    }
    ResetSpeedMulti();
}

void SpeedUpBtnController::UpdateIcon() {
    Engine::SceneObject* shown = nullptr;
    switch (speedUpLevel) {
        case 1:
            shown = firstLevelIcon.Get();
            break;
        case 2:
            shown = secondLevelIcon.Get();
            break;
        case 3:
            shown = thirdLevelIcon.Get();
            break;
        default:
            shown = originIcon.Get();
            break;
    }
    // Sets all four icons, so the result does not depend on the level shown before. Unassigned
    // icons are skipped.
    for (const auto* icon : {&originIcon, &firstLevelIcon, &secondLevelIcon, &thirdLevelIcon}) {
        if (Engine::SceneObject* object = icon->Get()) {
            object->SetActive(object == shown);
        }
    }
}

// A check that was put in replaces the save lookup entirely.
bool SpeedUpBtnController::IsMonthlyCardActive() const {
    if (monthlyCardCheck_) {
        return monthlyCardCheck_();
    }
    // Through the run's app root rather than the run's record: the button asks at its own
    // start, which can come before the run's start-up has found the keeper.
    const GameManager* run = gameManager.Get();
    Main::PlayState* app = run != nullptr ? run->App() : nullptr;
    Common::GameSaveManager* keeper = app != nullptr ? app->GameSaveManager() : nullptr;
    const Common::GameSave* save = keeper != nullptr ? keeper->SaveData() : nullptr;
    if (save == nullptr) {
        return false;
    }
    const std::int64_t now = Framework::TimeManager::Instance()->GetCurrentTimestamp();
    // The end itself no longer counts: with an end of 1000, the card runs at 999 but not at 1000.
    return now < save->Card_Month_Timestamp.Value();
}

// The level is stored first, because both GetSpeedMulti and UpdateIcon read it.
void SpeedUpBtnController::SetLevel(std::int32_t level) {
    speedUpLevel = level;
    GetWorld().GetTime().timeScale = GetSpeedMulti();
    UpdateIcon();
}

}  // namespace Quarn::Game
