// DebugUIController: the developers' test controls of a run (builds with assertions only).
#include "run_ui/hud/DebugUIController.h"

#ifndef NDEBUG

#include "framework/events/BusEvents.h"
#include "run/GameManager.h"

namespace Quarn::UI {

namespace {

// Test controls that change the running run's sheet directly, and one that sends the pause menu
// event. Each sheet control fetches the sheet anew through Sheet and does nothing when it is null.
// Changes start from the present value, so repeated calls add up.
Game::PlayerData* Sheet() {
    return Game::GameManager::RunningSheet();
}

}  // namespace

void DebugUIController::AddStealHealth() {
    if (Game::PlayerData* sheet = Sheet()) {
        sheet->NormalAtk_LifeSteal = sheet->NormalAtk_LifeSteal.Value() + 0.04f;
        sheet->Skill_LifeSteal = sheet->Skill_LifeSteal.Value() + 0.04f;
    }
}

void DebugUIController::AddAttackFreq() {
    if (Game::PlayerData* sheet = Sheet()) {
        // Multiplies instead of subtracting, so each call takes a smaller step: two calls leave
        // 0.9025 of the starting value.
        sheet->NormalAtk_CoolDownMultiplier.SetValue(sheet->NormalAtk_CoolDownMultiplier.Value() *
                                                     0.95f);
    }
}

void DebugUIController::OpenPausePanel() {
    Bus::Send<Bus::PauseMenu>();
}

void DebugUIController::AddCritRate() {
    if (Game::PlayerData* sheet = Sheet()) {
        sheet->CritRate = sheet->CritRate.Value() + 0.25f;
    }
}

void DebugUIController::StageCheckMode() {
    if (Game::PlayerData* sheet = Sheet()) {
        sheet->SpeedForward = sheet->SpeedForward.Value() + 4.0f;
        // Lowers the multiplier by a whole 1, so a value of 1 becomes 0.
        sheet->DefMultiplier.SetValue(sheet->DefMultiplier.Value() - 1.0f);
    }
}

}  // namespace Quarn::UI

#endif
