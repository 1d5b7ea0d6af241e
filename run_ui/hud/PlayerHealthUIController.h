// PlayerHealthUIController: the hero's health number, raised and enlarged in boss fights.
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "run/RunForward.h"
#include "run_ui/BaseUIController.h"

namespace Engine {
class Text;
}

namespace Quarn::UI {

/// Writes the hero's health (short form) at most once a frame after it changes, and moves the
/// label up and enlarges it while a boss fight is on (not for a boss already beaten in this
/// run), back down when a big boss dies.
class PlayerHealthUIController : public BaseUIController {
public:
    Engine::Ref<Engine::Text> healthLabel;
    float normalViewScale = 1.0f;
    float bossViewScale = 1.1f;
    float normalViewYPos = 250.0f;
    float bossViewYPos = 550.0f;
    float changeTime = 1.0f;

    void Init(Game::GameManager& run) override;
    void OnReset() override;
    void UpdateText(std::int64_t value);
    void OnBossMeet(Game::BaseEnemy* enemy);
    void OnAreaBossDeath(Game::BaseEnemy* boss);
    void ChangeToNormalView();
    void ChangeToBossView();
    /// The height the label is moving to.
    float TargetY() const { return targetY_; }

    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    void MoveTo(float y, float scale);
    void Subscribe(bool add);

    bool _hpDirty = false;
    std::int64_t currentHP = 0;
    float targetY_ = 0.0f;
    Engine::Ref<Game::GameManager> run_;
};

}  // namespace Quarn::UI
