// FlagBuffItem: one flag of a flag-gate group, carrying one bonus.
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "run/buffs/BuffData.h"
#include "run/items/BuffItem.h"

namespace Engine {
class Collider;
}

namespace Quarn::Flag {

class FlagGroupManager;

/// A flag of a group: a buff pickup whose trigger volume is the collider on its own object and
/// whose label shows the bonus in the bonus's colour. Unlike a dropped pickup it stays where it
/// is: any body that touches the volume settles the group; only a body that carries the hero
/// gets the bonus, applied to the hero's sheet for the rest of the run and announced as a
/// pick-up from "FlagBuffItem".
class FlagBuffItem : public Game::BuffItem {
public:
    // --- set by the template ----------------------------------------------------------------
    /// The flag's index within its group's list.
    std::int32_t groupIdx = 0;

    /// Binds the flag to its group, turns its volume on and shows the bonus.
    void Init(FlagGroupManager* group, const Game::BuffData& buffData);
    /// Applies the bonus to the hero's sheet and announces the pick-up.
    void GivePlayerBuff() override;

    /// Turns the flag's trigger volume on or off (nothing without a collider).
    void SetVolumeEnabled(bool enabled);
    /// The group the flag was last bound to (null before its first Init).
    FlagGroupManager* Handler() const;

    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Ref<FlagGroupManager> handler_;
};

}  // namespace Quarn::Flag
