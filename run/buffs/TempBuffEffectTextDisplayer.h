// TempBuffEffectTextDisplayer: the label over a timed-buff trigger.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "run/buffs/TempBuffTriggerDispatcher.h"

namespace Quarn::Game {

/// Shows what a timed-buff trigger gives: at start, the label text of the first entry of its
/// dispatcher's list (nothing without a dispatcher, a label or an entry).
class TempBuffEffectTextDisplayer : public Engine::Component {
public:
    Engine::Ref<TempBuffTriggerDispatcher> buffDispatcher;
    Engine::Ref<Engine::Text> UIText;

    void OnStart() override;

    /// The label of a timed buff: the ability's localized name and the change, "+p%" for the
    /// normal attack's cooldown and "-p%" for the sword cooldown and defence multipliers (p =
    /// (1 - value) x 100, halves to even), an item's own name alone, "+value" for every other
    /// key.
    static std::string GetBuffText(std::string_view buffKey, float buffValue);
};

}  // namespace Quarn::Game
