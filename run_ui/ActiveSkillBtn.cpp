// ActiveSkillBtn: the heads-up display's button of one of the hero's upgrade skills.
#include "run_ui/ActiveSkillBtn.h"

#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "framework/events/BusEvents.h"
#include "framework/values/NumberFormat.h"

namespace Quarn::UI {

// Draws the state of two independent cooldowns, seconds and kills, each held as a current value, a
// full value and a ready flag. InitBtn sets the button up, SetCDTime and SetEnemyCount start a
// cooldown, and UpdateCurCoolDown and UpdateCurKillEnemy redraw its progress. No time or kills are
// counted here: a remaining time of 0 does not end a cooldown, SetSkillCDTimeReady or
// SetSkillKillEnemyReady does. Starting and ending both go through UpdateUIAvailable, which
// derives the masks, the outline and whether the button can be pressed from the flags.
std::int32_t ActiveSkillBtn::ToKillCount(float target) {
    constexpr float kMax = static_cast<float>(std::numeric_limits<std::int32_t>::max());
    // NaN needs its own test: it compares false with both bounds, and converting it to an integer
    // is undefined.
    if (std::isnan(target) || target <= 0.0f) {
        return 0;
    }
    // As a float the limit rounds up to 2147483648, so >= stops each value the cast could not
    // hold. Below it the fraction is cut: 7.9 gives 7, 0.5 gives 0.
    if (target >= kMax) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(target);
}

void ActiveSkillBtn::InitBtn(const std::string& icon, const std::string& name, bool hasCDType,
                             bool hasKillEnemyType, float cdValue, float killAmount,
                             bool autoCast) {
    // Has to come first: it zeroes the kill count that is filled in below, and sets both ready
    // flags so that a new button starts ready.
    ResetButton();
    if (skillImg && !icon.empty()) {
        skillImg->SetSprite(icon);
    }
    skillName = name;
    hasCD = hasCDType;
    fullCD = cdValue;
    hasKillEnemy = hasKillEnemyType;
    isAutoCast = autoCast;
    // Current and full count start equal, so UpdateSkillFill gets 1 - 1 = 0 and leaves the icon
    // uncovered, in line with the ready flag.
    curEnemyCount = ToKillCount(killAmount);
    fullEnemyCount = curEnemyCount;
    UpdateUIAvailable();
}

void ActiveSkillBtn::CastActiveSkill() {
    Bus::Send<Bus::UseActiveSkill>(skillName);
}

void ActiveSkillBtn::ResetButton() {
    curCD = 0.0f;
    curEnemyCount = 0;
    isCDReady = true;
    isKillEnemyReady = true;
    if (autoCastOutline) {
        autoCastOutline->SetActive(false);
    }
}

void ActiveSkillBtn::UpdateUIAvailable() {
    // A cooldown the skill does not have counts as ready, whatever its flag says.
    const bool timeReady = !hasCD || isCDReady;
    const bool killReady = !hasKillEnemy || isKillEnemyReady;
    UpdateCDTimeMask(timeReady);
    UpdateSkillFill();
    SetUIAvailable(timeReady && killReady);
    UpdateAutoCastOutline();
}

void ActiveSkillBtn::SetCDTime(float cdTime) {
    curCD = cdTime;
    fullCD = cdTime;
    isCDReady = false;
    UpdateUIAvailable();
}

void ActiveSkillBtn::UpdateCurCoolDown(float remaining) {
    curCD = remaining;
    UpdateText();
}

void ActiveSkillBtn::UpdateText() {
    // With 3 of 12 seconds left the mask covers 3 / 12 = 0.25.
    if (mask) {
        // A full cooldown of 0 has nothing left to cover.
        mask->SetFillAmount(fullCD > 0.0f ? curCD / fullCD : 0.0f);
    }
    if (cdLabel) {
        cdLabel->SetText(curCD <= 0.0f ? std::string()
                                       : Framework::NumberFormat::Format(curCD, "0.0"));
    }
}

void ActiveSkillBtn::SetEnemyCount(float killTarget) {
    curEnemyCount = 0;
    fullEnemyCount = ToKillCount(killTarget);
    isKillEnemyReady = false;
    UpdateSkillFill();
    UpdateUIAvailable();
}

void ActiveSkillBtn::UpdateSkillFill() {
    if (!killEnemyMask) {
        return;
    }
    // A target of 0 kills is reached at once: nothing to cover.
    const float done = fullEnemyCount > 0
                           ? static_cast<float>(curEnemyCount) / static_cast<float>(fullEnemyCount)
                           : 1.0f;
    // The mask shrinks as kills come in: 3 of 12 leaves 1 - 0.25 = 0.75 covered.
    killEnemyMask->SetFillAmount(1.0f - done);
}

void ActiveSkillBtn::SetSkillCDTimeReady() {
    isCDReady = true;
    UpdateUIAvailable();
}

void ActiveSkillBtn::UpdateCurKillEnemy(int amount) {
    curEnemyCount = amount;
    UpdateSkillFill();
}

void ActiveSkillBtn::SetSkillKillEnemyReady() {
    isKillEnemyReady = true;
    UpdateUIAvailable();
}

void ActiveSkillBtn::SetUIAvailable(bool isAvailable) {
    if (btn) {
        // A skill that casts itself stays unpressable even when both cooldowns are ready.
        btn->SetInteractable(isAvailable && !isAutoCast);
    }
}

void ActiveSkillBtn::UpdateCDTimeMask(bool ready) {
    if (!mask) {
        return;
    }
    // Knows only ready or not, so a running cooldown is drawn whole here; UpdateText narrows it at
    // the next UpdateCurCoolDown.
    mask->SetFillAmount(ready ? 0.0f : 1.0f);
    mask->GetSceneObject().SetActive(!ready);
    if (ready && cdLabel) {
        cdLabel->SetText("");
    }
}

void ActiveSkillBtn::UpdateAutoCastOutline() {
    if (autoCastOutline) {
        autoCastOutline->SetActive(isAutoCast);
    }
}

bool ActiveSkillBtn::IsPressable() const {
    return btn && btn->Interactable();
}

}  // namespace Quarn::UI
