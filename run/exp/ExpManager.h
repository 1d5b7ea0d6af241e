// ExpManager: the hero's run experience, its level and the weapon offer of a level-up.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "framework/singletons/InSceneSingleton.h"
#include "framework/vocab/ScrollType.h"
#include "run/RunForward.h"
#include "run/exp/ExpData.h"

namespace Quarn::Game {

struct ScrollData;

/// Keeps the run's total experience and the level it gives. Every gain goes through GetExp
/// (raised by the orbs); a gain that raises the level, by one or several, offers one choice of
/// three weapon scrolls ("StartSelectWeapon"), and only when three can be drawn. The level
/// thresholds are the running sums of the experience table of the app root the run was handed.
/// A per-scene singleton of the run scene. Main thread only.
///
/// A total at or past the table's last running sum keeps the top level, full, rather than
/// falling back to level 1: a table whose last requirement does not wrap its sum below zero
/// still ends at its last level.
class ExpManager : public Framework::InSceneSingleton<ExpManager> {
public:
    /// The run whose every start sets the experience back, handed in by the run scene.
    Engine::Ref<GameManager> gameManager;
    /// The draw of the level-up offer: ScrollManager's GetScrolls unless a test gives another.
    using OfferDraw =
        std::function<std::vector<const ScrollData*>(int, const std::vector<ScrollType>&)>;

    /// Running sums of the requirement table (32-bit, wrapping as the table expects).
    std::vector<std::int32_t> prefixSumExpRequireList;
    /// Raise to award experience.
    Engine::Event<float> GetExp;
    /// Raised after every set-up and every gain (level, progress, limit).
    Engine::Event<std::int32_t, float, std::int32_t> OnUpdateLevelAndExp;
    /// Where the level-up offer is drawn (empty: the scene's ScrollManager).
    OfferDraw drawOffers;
    /// The requirement table (empty: that of the run's app root).
    std::vector<std::int32_t> requireExpTable;

    const ExpData& CurExpData() const { return curExpData; }
    float CurTotalExp() const { return curTotalExp; }

    /// Adds totalExp to the running total, recomputes the level and announces it (no offer).
    void SetupExp(float totalExp);
    /// SetupExp(0): announces the level at the run's start.
    void InitExp();
    /// Subscribed to the run's restart: the total and the level start over.
    void ResetExp();
    /// The handler of GetExp.
    void OnGetExp(float exp);
    void ComputePrefixSumExpList(const std::vector<std::int32_t>& list);
    /// The level state of the total after adding addExp to it.
    ExpData ComputeNewLevelAndExp(float addExp);
    void TestAddExp(float exp) { GetExp.Invoke(exp); }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    const std::vector<std::int32_t>& RequireTable() const;
    std::vector<const ScrollData*> DrawOffers(int amount, const std::vector<ScrollType>& types);

    ExpData curExpData;
    float curTotalExp = 0.0f;
    bool subscribedRun_ = false;
    // Whether a level has been announced since this manager was made.
    bool setUp_ = false;
};

}  // namespace Quarn::Game
