// TempBuffEffectTextDisplayer: the label texts of timed-buff triggers.
#include "run/buffs/TempBuffEffectTextDisplayer.h"

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/values/NumberFormat.h"
#include "framework/values/Rounding.h"
#include "run/BuffHelper.h"
#include "run/buffs/TempBuffTriggerDispatcher.h"

namespace Quarn::Game {

// Writes the label once, at start, from the first entry of the trigger's list, so later changes to
// the list do not reach it. The text comes from a static function that chooses its form by key.
void TempBuffEffectTextDisplayer::OnStart() {
    TempBuffTriggerDispatcher* dispatcher = buffDispatcher.Get();
    Engine::Text* label = UIText.Get();
    if (dispatcher == nullptr || label == nullptr || dispatcher->buffData.empty()) {
        return;
    }
    const auto& first = dispatcher->buffData.front();
    label->SetText(GetBuffText(first.key, first.value));
}

std::string TempBuffEffectTextDisplayer::GetBuffText(std::string_view buffKey, float buffValue) {
    using Localization::QuarnLocalization;
    // Items are tested first because their text is looked up under the bare key, without the
    // "Ability_" prefix.
    if (BuffHelper::IsItem(buffKey)) {
        return QuarnLocalization::Get(buffKey);
    }
    const std::string name = QuarnLocalization::Get("Ability_" + std::string(buffKey));
    // The value is a factor and the label shows its distance from 1: 0.75 gives (1 - 0.75) x 100 =
    // 25, shown as "+25%" or "-25%" depending on the key.
    const std::int32_t percent = Framework::Rounding::ToEvenInt32((1.0f - buffValue) * 100.0f);
    if (buffKey == "NormalAtk_CoolDownMultiplier") {
        return fmt::format("{} +{}%", name, percent);
    }
    if (buffKey == "Skill_CoolDownMultiplier" || buffKey == "DefMultiplier") {
        return fmt::format("{} -{}%", name, percent);
    }
    return fmt::format("{} +{}", name, Framework::NumberFormat::Format(buffValue, ""));
}

}  // namespace Quarn::Game
