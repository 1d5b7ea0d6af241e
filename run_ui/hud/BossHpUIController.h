// BossHpUIController: the boss bar with its name, health and ultimate-skill charge.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "run/RunForward.h"
#include "run_ui/BaseUIController.h"

namespace Engine {
class SceneObject;
class Slider;
class Text;
}  // namespace Engine

namespace Quarn::UI {

/// Shown from a big boss's meeting (or a tower boss's creation) until any big boss dies;
/// follows one boss at a time. The health text is rebuilt only when its short form changes
/// and the bar only when the ratio really changes; a boss with a maximum health of 0 reads as
/// an empty bar, never a division by zero. The ultimate bar fills as the boss's ultimate skill
/// comes closer; a boss without one shows none.
class BossHpUIController : public BaseUIController {
public:
    Engine::Ref<Engine::SceneObject> root;
    Engine::Ref<Engine::Text> hpValue;
    Engine::Ref<Engine::Text> bossName;
    Engine::Ref<Engine::Slider> hpSlider;
    Engine::Ref<Engine::Slider> ultimateSkillSlider;
    float ultimateSkillMaxCD = 0.0f;

    void Init(Game::GameManager& run) override;
    void OnReset() override;
    void ShowBossUI(Game::BaseEnemy* enemy);
    void InitBossData(Game::BaseEnemy* enemy);
    void InitUltimateUI();
    void ShowUltimateProgress(float remainTime);
    void OnBossHealthChange(std::int64_t curHp);
    void RefreshSlider();
    void ClearBossData(Game::BaseEnemy* enemy);

    Game::BaseEnemy* Boss() const { return boss.Get(); }

    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    void Subscribe(bool add);
    void Detach();

    Engine::Ref<Game::BaseEnemy> boss;
    float _lastMaxHp = -1.0f;
    std::string _cachedMaxHpStr;
    std::string _lastCurHpStr;
    bool _hpDirty = false;
    Engine::Ref<Game::GameManager> run_;
};

}  // namespace Quarn::UI
