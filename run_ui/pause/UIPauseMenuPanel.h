// UIPauseMenuPanel: the run's pause menu and its status part.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "run/PetConfig.h"
#include "run_ui/UIInGamePanel.h"

namespace Engine {
class SceneObject;
class Slider;
class Text;
}  // namespace Engine

namespace Quarn::Game {
class BaseGameScroll;
}

namespace Quarn::UI {

/// Opened in full ("PauseMenu", the bar's pause button, Escape) it shows the hero's health,
/// level and experience, the arrow and sword power, the scrolls owned in this run, the sound
/// switch and the way out of the run, which asks first; opened as the status panel
/// ("OpenStatus") only the status part. Every opening recomputes the readouts. While it is
/// open the game is paused and the timed-modifier icons draw above it.
class UIPauseMenuPanel : public UIInGamePanel {
public:
    Engine::Ref<Engine::Text> m_healthText;
    Engine::Ref<Engine::Slider> m_expSlider;
    Engine::Ref<Engine::Text> m_levelText;
    Engine::Ref<Engine::Text> m_arrowText;
    Engine::Ref<Engine::Text> m_swordText;
    Engine::Ref<Engine::SceneObject> m_AudioOn;
    Engine::Ref<Engine::SceneObject> m_AudioOff;
    Engine::Ref<Engine::SceneObject> scrollItemRoot;
    Engine::ObjectTemplate scrollItemTemplate;
    std::vector<Engine::Ref<Engine::SceneObject>> m_PauseMenuObjs;
    std::vector<Engine::Ref<Engine::SceneObject>> m_JustStatusObjs;

    void OpenMenuPanel();
    void OpenStatusPanel();
    void UpdateAudio();
    void OnClickAudio();
    void OnClickHealth(Engine::SceneObject& trans);
    void OnClickLevel(Engine::SceneObject& trans);
    void OnClickArrow(Engine::SceneObject& trans);
    void OnClickSword(Engine::SceneObject& trans);
    /// Bound to the leave button: asks, and on yes closes the menu and ends the run.
    void OnClickHome();
    /// The yes of the leave dialog.
    void ConfirmLeave();

    /// The pet whose battle effect a scroll is (the first such pet of the pet table), or null
    /// for a scroll that is not a pet's.
    static const Game::PetConfig::PetData* PetOfScroll(const Game::BaseGameScroll* scroll);

    std::int64_t GetArrowPower() const;
    std::int64_t GetSwordPower() const;
    void Setup();

    /// The stat sheets behind the readouts (empty for a weapon the hero lacks).
    std::string HealthTip() const;
    std::string LevelTip() const;
    std::string ArrowTip() const;
    std::string SwordTip() const;

protected:
    void OnOpenPanel() override;
    void OnClosePanel() override;

private:
    void ShowTip(Engine::SceneObject& trans, std::string text);
    void ShowParts(bool full);
};

}  // namespace Quarn::UI
