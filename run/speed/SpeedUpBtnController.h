// SpeedUpBtnController: the run's game-speed button and the speed it stands at.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/singletons/InSceneSingleton.h"
#include "run/RunForward.h"

namespace Quarn::Game {

/// The multiplier the player chose for the game's speed. Each press steps the time scale
/// through 1 and 1.5, and 2 while the monthly card runs; a restart, and a big boss met outside
/// the challenge modes, bring it back to 1. The run's resume after a panel puts the time scale
/// back to `CurSpeedMulti` rather than to 1, so a run at double speed stays at double speed.
class SpeedUpBtnController : public Framework::InSceneSingleton<SpeedUpBtnController> {
public:
    /// The run whose speed it sets and whose restarts and boss fights reset it, handed in by
    /// the run scene.
    Engine::Ref<GameManager> gameManager;
    std::int32_t speedUpLevel = 0;
    Engine::Ref<Engine::SceneObject> originIcon;
    Engine::Ref<Engine::SceneObject> firstLevelIcon;
    Engine::Ref<Engine::SceneObject> secondLevelIcon;
    Engine::Ref<Engine::SceneObject> thirdLevelIcon;
    float originMulti = 1.0f;
    float firstLevelMulti = 1.5f;
    float secondLevelMulti = 2.0f;
    float thirdLevelMulti = 5.0f;
    /// How many levels the presses cycle through (2, or 3 with the monthly card).
    std::int32_t maxSpeedLevel = 3;

    /// The multiplier of the current level (0 for a level outside 0..3).
    float GetSpeedMulti() const;
    float CurSpeedMulti() const { return GetSpeedMulti(); }

    /// The press: the next level and its time scale (nothing before the run manager exists).
    void OnClickBtn();
    /// Three levels while the monthly card runs, else two.
    void SetMaxSpeedLevel();
    /// Back to level 0 and its time scale.
    void ResetSpeedMulti();
    /// The same when a big boss is met, except in the challenge modes.
    void ResetSpeedMulti(BaseEnemy* boss);
    /// Shows the icon of the current level only.
    void UpdateIcon();

    /// Whether the monthly card runs now; by default the save's card end against the game
    /// clock (no card without a save). Tests and tools may put their own.
    using MonthlyCardCheck = std::function<bool()>;
    void SetMonthlyCardCheck(MonthlyCardCheck check) { monthlyCardCheck_ = std::move(check); }

    void OnStart() override;
    void OnDestroy() override;

private:
    bool IsMonthlyCardActive() const;
    void SetLevel(std::int32_t level);

    MonthlyCardCheck monthlyCardCheck_;
    bool listening_ = false;
};

}  // namespace Quarn::Game
