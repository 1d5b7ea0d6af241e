// BuffUIController: the floating texts of the stat gains the hero picks up.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/async/Ease.h"
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "run/RunForward.h"
#include "run_ui/BaseUIController.h"

namespace Engine {
class SceneObject;
}

namespace Quarn::UI {

/// Floats one text above the hero for every stat gain of the run, one every checkInterval
/// seconds of game time, stacked upwards in `cycle` steps and higher while a boss fight is on.
/// Texts come from its own stack, pre-filled at creation, which grows when a series needs more.
class BuffUIController : public BaseUIController {
public:
    Engine::ObjectTemplate playerTextTemplate;
    int preCreateAmount = 10;
    float targetScale = 1.0f;
    float originYPos = 2.5f;
    float normalYOffset = 0.7f;
    float bossYOffset = 2.0f;
    float showTime = 0.7f;
    float recycleTime = 0.7f;
    Engine::Ease easeType = Engine::Ease::Linear;
    float checkInterval = 0.1f;
    float extraYOffset = 0.6f;
    int cycle = 5;

    void Init(Game::GameManager& run) override;
    void OnReset() override;
    void ShowBuff(const std::string& source, const std::string& buffKey, float buffValue);
    void ChangeToBossOffset(Game::BaseEnemy* enemy);
    void ChangeToNormalOffset(Game::BaseEnemy* enemy);

    /// The text of a gain as it floats ("" for the sources that show nothing).
    static std::string GainText(const std::string& buffKey, float buffValue, float healRate);

    std::size_t poolCnt() const { return textUIPool.size(); }
    bool IsMeetBoss() const { return isMeetBoss; }
    /// Texts shown so far and the step height each one took, oldest first (for the run's
    /// scripted player and checks).
    const std::vector<float>& ShownSteps() const { return shownSteps_; }

    void OnDestroy() override;

private:
    void PreCreate();
    Engine::SceneObject* GetText();
    Engine::Task<void> CheckShowQueue();
    void Show(Engine::SceneObject& text, float extraHeight);
    void ReturnText(Engine::SceneObject* text);
    void Subscribe(bool add);

    std::vector<Engine::Ref<Engine::SceneObject>> textUIPool;
    std::deque<Engine::Ref<Engine::SceneObject>> waitShowQueue;
    bool isCheckingQueue = false;
    bool preCreated_ = false;
    bool isMeetBoss = false;
    std::vector<std::string> rotateAreaList;
    std::vector<float> shownSteps_;
    Engine::Ref<Game::GameManager> run_;
    Engine::Task<void> queue_;
};

}  // namespace Quarn::UI
