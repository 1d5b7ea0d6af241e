// ExpUIController: the experience bar and the hero's in-run level.
#include "run_ui/hud/ExpUIController.h"

#include <cmath>
#include <string>

#include "engine/ui/Text.h"
#include "engine/ui/widgets/Slider.h"
#include "run/exp/ExpManager.h"

namespace Quarn::UI {

// Shows experience pushed by the experience manager, starting from level 1 and an empty bar. Init
// subscribes and then draws the current values itself, because the event reports only later
// changes. It calls OnReset first, so a second Init never leaves two handlers, and OnDestroy takes
// the same path.
void ExpUIController::OnCreate() {
    curLevel = 0;
    curLevelExp = 0.0f;
    if (curLevelLabel) {
        curLevelLabel->SetText("1");
    }
    if (slider) {
        slider->SetValueWithoutNotify(0.0f);
    }
}

void ExpUIController::Init(Game::GameManager& /*run*/) {
    OnReset();
    experience_ = Game::ExpManager::Instance();
    if (Game::ExpManager* experience = experience_.Get()) {
        experience->OnUpdateLevelAndExp.Add(this, &ExpUIController::UpdateExpUI);
        const Game::ExpData& now = experience->CurExpData();
        UpdateExpUI(now.level, now.levelCurExp, now.levelExpLimit);
    }
}

void ExpUIController::OnReset() {
    if (Game::ExpManager* experience = experience_.Get()) {
        experience->OnUpdateLevelAndExp.Remove(this, &ExpUIController::UpdateExpUI);
    }
    experience_ = nullptr;
}

void ExpUIController::OnDestroy() {
    OnReset();
}

void ExpUIController::UpdateExpUI(std::int32_t level, float levelExp, std::int32_t levelExpLimit) {
    // Fractions are dropped before dividing, so the bar moves in whole points: 37.8 of 50 gives 37
    // / 50 = 0.74, and curLevelExp keeps 37.
    const float whole = std::floor(levelExp);
    if (slider) {
        slider->SetValueWithoutNotify(levelExpLimit >= 1 ? whole / static_cast<float>(levelExpLimit)
                                                         : 1.0f);
    }
    if (curLevelLabel) {
        curLevelLabel->SetText(levelExpLimit < 1 ? std::string("MAX") : std::to_string(level));
    }
    curLevel = level;
    curLevelExp = whole;
}

}  // namespace Quarn::UI
