// BossHpUIController: the boss bar with its name, health and ultimate-skill charge.
#include "run_ui/hud/BossHpUIController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "creatures/enemy/BaseEnemy.h"
#include "creatures/skills/BaseSkill.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Slider.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/text/UnitTool.h"
#include "run/GameManager.h"
#include "run_ui/hud/BossArea.h"

namespace Quarn::UI {

namespace {

// Drives the boss bar from the run's events. A meeting reaches ShowBossUI, which attaches to that
// boss's health and ultimate cooldown, draws once and shows the root. Health events only set
// _hpDirty and OnLateUpdate does the redraw, while cooldown events move the ultimate bar at once.
// Detach takes the boss's handlers off again before another boss is followed and when the
// controller is reset or destroyed.
bool ApproximatelyEqual(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    // The tolerance grows with the values: around 0.5 it is 0.0000005. The tiny lower bound
    // matters when both are 0, since a difference of 0 is not less than a tolerance of 0.
    return std::fabs(a - b) < std::max(1e-6f * scale, std::numeric_limits<float>::min() * 8.0f);
}

}  // namespace

// Each Add needs its matching Remove, with the same object and method, so an event added to one
// branch belongs in the other too.
void BossHpUIController::Subscribe(bool add) {
    Game::GameManager* run = run_.Get();
    if (run == nullptr) {
        return;
    }
    using Self = BossHpUIController;
    if (add) {
        run->OnBigBossMeet.Add(this, &Self::ShowBossUI);
        run->OnMeetChallengeTowerBoss.Add(this, &Self::ShowBossUI);
        run->OnBigBossDeath.Add(this, &Self::ClearBossData);
    } else {
        run->OnBigBossMeet.Remove(this, &Self::ShowBossUI);
        run->OnMeetChallengeTowerBoss.Remove(this, &Self::ShowBossUI);
        run->OnBigBossDeath.Remove(this, &Self::ClearBossData);
    }
}

void BossHpUIController::Init(Game::GameManager& run) {
    if (root) {
        root->SetActive(false);
    }
    // Subscribe reads run_, so it has to be set first.
    run_ = &run;
    Subscribe(true);
}

void BossHpUIController::OnReset() {
    Subscribe(false);
    Detach();
    _hpDirty = false;
    if (root) {
        root->SetActive(false);
    }
}

void BossHpUIController::OnDestroy() {
    Subscribe(false);
    Detach();
}

void BossHpUIController::ShowBossUI(Game::BaseEnemy* enemy) {
    // The meeting of a dead boss's zone carries none.
    if (enemy == nullptr || IsBeatenBoss(enemy)) {
        return;
    }
    InitBossData(enemy);
    // Drawn before the root is switched on, so the bar does not appear with the last boss's
    // values.
    RefreshSlider();
    if (root) {
        root->SetActive(true);
    }
    // Asks for one more redraw in OnLateUpdate, which picks up health that changes after this
    // meeting within the frame.
    _hpDirty = true;
}

void BossHpUIController::InitBossData(Game::BaseEnemy* enemy) {
    // Lets go of the boss followed until now. Without this its health events would still reach the
    // bar, and meeting the same boss twice would add the handlers twice.
    Detach();
    boss = enemy;
    enemy->OnHealthUIUpdate.Add(this, &BossHpUIController::OnBossHealthChange);
    _lastMaxHp = static_cast<float>(enemy->MaxHealth());
    _cachedMaxHpStr = Utility::UnitTool::ToQty(enemy->MaxHealth());
    // Forces the health text to be rebuilt. If both bosses had the same current text,
    // RefreshSlider would otherwise see no change and keep the old maximum on screen.
    _lastCurHpStr.clear();
    if (bossName) {
        // A creature without a name text shows none rather than its key.
        const std::string key = "Creature_" + enemy->ID();
        const std::string name = Localization::QuarnLocalization::Get(key);
        bossName->SetText(name == key ? std::string() : name);
    }
    InitUltimateUI();
}

void BossHpUIController::InitUltimateUI() {
    Game::BaseEnemy* enemy = boss.Get();
    Skill::BaseSkill* ultimate = enemy != nullptr ? enemy->UltimateSkill : nullptr;
    if (ultimateSkillSlider) {
        // Switched both ways, because the slider is reused and the boss before may have left it
        // hidden or shown.
        ultimateSkillSlider->GetSceneObject().SetActive(ultimate != nullptr);
    }
    if (ultimate == nullptr) {
        return;
    }
    // ShowUltimateProgress divides by this, so it is set before the handler is added.
    ultimateSkillMaxCD = ultimate->GetFullCDTime();
    ultimate->OnCDUpdate.Add(this, &BossHpUIController::ShowUltimateProgress);
}

// With a full cooldown of 10 and 4 remaining the bar stands at 0.6, and it reaches 1 when nothing
// remains.
void BossHpUIController::ShowUltimateProgress(float remainTime) {
    if (!ultimateSkillSlider) {
        return;
    }
    // An ultimate without a cooldown is always ready.
    ultimateSkillSlider->SetValueWithoutNotify(
        ultimateSkillMaxCD > 0.0f ? (ultimateSkillMaxCD - remainTime) / ultimateSkillMaxCD : 1.0f);
}

void BossHpUIController::OnBossHealthChange(std::int64_t /*curHp*/) {
    // Several hits in one frame cost a single redraw this way.
    _hpDirty = true;
}

void BossHpUIController::OnLateUpdate() {
    if (_hpDirty) {
        RefreshSlider();
        _hpDirty = false;
    }
}

void BossHpUIController::RefreshSlider() {
    Game::BaseEnemy* enemy = boss.Get();
    if (enemy == nullptr) {
        return;
    }
    const float max = static_cast<float>(enemy->MaxHealth());
    // The conversion to float comes before the division, so 50 of 200 gives 0.25 and not the 0 of
    // a whole-number division.
    const float ratio = max > 0.0f ? static_cast<float>(enemy->CurrentHealth()) / max : 0.0f;
    if (hpSlider && !ApproximatelyEqual(hpSlider->Value(), ratio)) {
        hpSlider->SetValueWithoutNotify(ratio);
    }
    const std::string current = Utility::UnitTool::ToQty(enemy->CurrentHealth());
    if (current != _lastCurHpStr) {
        _lastCurHpStr = current;
        if (hpValue) {
            hpValue->SetText(current + "/" + _cachedMaxHpStr);
        }
    }
}

// May be called repeatedly: once boss is null, or its object is gone, there is nothing to remove.
void BossHpUIController::Detach() {
    Game::BaseEnemy* enemy = boss.Get();
    if (enemy != nullptr) {
        enemy->OnHealthUIUpdate.Remove(this, &BossHpUIController::OnBossHealthChange);
        if (enemy->UltimateSkill != nullptr) {
            enemy->UltimateSkill->OnCDUpdate.Remove(this,
                                                    &BossHpUIController::ShowUltimateProgress);
        }
    }
    boss = nullptr;
}

void BossHpUIController::ClearBossData(Game::BaseEnemy* enemy) {
    // Another boss's death leaves the followed one attached, yet the bar is hidden in either case.
    if (enemy != nullptr && enemy == boss.Get()) {
        Detach();
    }
    _hpDirty = false;
    if (root) {
        root->SetActive(false);
    }
}

}  // namespace Quarn::UI
