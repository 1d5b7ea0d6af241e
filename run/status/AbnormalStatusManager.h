// AbnormalStatusManager: the statuses on one enemy, their time and their badges.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "run/RunForward.h"
#include "run/status/AbnormalStatusData.h"
#include "run/status/ConditionIconController.h"
#include "run/status/ConditionSpriteContainer.h"

namespace Quarn::Game {

/// The component on an enemy that holds its statuses, one per kind. A status added onto one of
/// its kind merges into it (the longer time, and the larger or smaller value as the new status
/// asks); every 0.1 s of game time each status loses 0.1 s and those at 0 or below end. Each
/// status shows one badge, taken from hidden badges kept for reuse or made from `iconPrefab`.
///
/// `Init` is what the enemy calls at every spawn: a pooled enemy starts its next life without
/// the statuses and badges of the last. The countdown runs while the component is enabled and a
/// run manager exists; it stands still while the game is paused.
class AbnormalStatusManager : public Engine::Component {
public:
    using StatusPtr = std::shared_ptr<AbnormalStatusData>;

    ConditionSpriteContainer spriteContainer;
    float checkInterval = 0.1f;
    /// The badge template; without one a bare badge object is made.
    Engine::ObjectTemplate iconPrefab;
    /// Where the badges stand on the enemy: a row centred over it at this height, this far
    /// apart (in the enemy's local units).
    float iconHeight = 1.5f;
    float iconSpacing = 0.45f;

    /// Clears every status and badge, and clears them again at a restart of run (the run of
    /// the enemy it belongs to; statuses count down only while that run lives).
    void Init(GameManager* run);
    /// Adds the status, or merges it into the one of its kind (the object is then not kept).
    void AddStatus(StatusPtr statusData);
    /// The status of the kind, or null.
    StatusPtr GetAllStatus(EnemyCondition condition) const;
    /// How many statuses are active.
    int GetStatusCount() const { return static_cast<int>(_statusMap.size()); }
    /// Removes every status and hides its badge.
    void ClearAllStatus();

    /// One countdown step: every status loses the check interval; those at 0 or below end.
    void TickStatuses();

    /// The badges on show, one per status, and the hidden ones kept for reuse.
    const std::vector<Engine::Ref<ConditionIconController>>& BusyIcons() const { return busyIcons; }
    const std::vector<Engine::Ref<ConditionIconController>>& AvailableIcons() const {
        return availableIcons;
    }

    /// A badge's text for a new status ("#.#": ".5" for 0.5, nothing for 0) and after a merge
    /// ("N0").
    static std::string NewStatusText(float value);
    static std::string MergedStatusText(float value);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RemoveIcon(const AbnormalStatusData& status);
    void UpdateIcon(const AbnormalStatusData& status);
    void AddIcon(const AbnormalStatusData& status);
    ConditionIconController* GetAvailableIcon();
    void LayoutIcons();
    Engine::Task<void> TickLoop(Engine::CancellationToken token);
    void StopListeningForRestart();

    Engine::Ref<GameManager> run_;
    std::map<EnemyCondition, StatusPtr> _statusMap;
    std::vector<Engine::Ref<ConditionIconController>> busyIcons;
    std::vector<Engine::Ref<ConditionIconController>> availableIcons;
    Engine::CancellationSource _cts;
    Engine::Task<void> loop_;
};

}  // namespace Quarn::Game
