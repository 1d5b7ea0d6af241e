// DamageStatistic: the damage dealt to enemies in the run, totalled by where it came from.
#pragma once

#include <map>
#include <memory>

#include "creatures/DamageOrigin.h"
#include "engine/core/Ref.h"
#include "framework/singletons/InSceneSingleton.h"
#include "run/RunForward.h"

namespace Quarn::Utility {

/// Totals, per damage origin, the damage the run's enemies took, for the damage-statistics
/// panel. The totals start empty at every start of a run; a clearing puts a new map in place,
/// so a panel that holds the old one keeps showing the old totals until it reads again.
class DamageStatistic : public Framework::InSceneSingleton<DamageStatistic> {
public:
    using DamageMap = std::map<Game::DamageOrigin, float>;

    /// Adds a positive damage amount to the origin's total.
    void CauseDamage(Game::DamageOrigin origin, float dmg);
    /// The current totals (shared: a clearing does not change a map already handed out).
    std::shared_ptr<const DamageMap> DamageDict() const { return m_damageDict; }
    /// Whether the statistics are on show.
    bool IsOpen() const { return isOpen; }
    void SetOpen(bool open) { isOpen = open; }
    /// Starts new empty totals.
    void ClearDamageDict();

    void OnStart() override;
    void OnDestroy() override;

    /// The run whose every start clears the totals, handed in by its maker before the first
    /// frame.
    Engine::Ref<Game::GameManager> gameManager;

private:
    bool isOpen = false;
    std::shared_ptr<DamageMap> m_damageDict = std::make_shared<DamageMap>();
    bool listening_ = false;
};

}  // namespace Quarn::Utility
