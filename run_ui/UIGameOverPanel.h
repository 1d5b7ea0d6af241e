// UIGameOverPanel: the end of every run: score, best score, rewards, restart or home.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "run_ui/UIInGamePanel.h"

namespace Engine {
class Text;
}
namespace Quarn::Common {
class GameSave;
class QuarnItem;
}  // namespace Quarn::Common
namespace Quarn::Main {
enum class GameMode : std::int32_t;
class PlayState;
}  // namespace Quarn::Main

namespace Quarn::UI {

/// Opened by "GameOver" (a defeat) and "Victory" (a win). The first opening of a run settles
/// it: the score, a new best score with its side effects, and the rewards, which the run
/// manager grants into the save. The run can send "GameOver" more than once (the death panel,
/// the pause menu, the Escape key), so every later opening of the same run shows what was
/// settled and grants nothing again; a restart begins a new run to settle. The rewards can be
/// doubled once per run, however often the panel opens.
class UIGameOverPanel : public UIInGamePanel {
public:
    using ItemList = std::vector<std::shared_ptr<Common::QuarnItem>>;

    Engine::Ref<Engine::Text> m_scoreTitle;
    Engine::Ref<Engine::Text> m_score;
    Engine::Ref<Engine::SceneObject> m_bestRecord;
    Engine::Ref<Engine::SceneObject> m_winBg;
    Engine::Ref<Engine::SceneObject> m_loseBg;
    /// The status banner, moved onto the background shown.
    Engine::Ref<Engine::SceneObject> m_status;
    Engine::Ref<Engine::SceneObject> m_doubleRewardBtn;
    Engine::Ref<Engine::SceneObject> m_doubleRewardArea;
    Engine::Ref<Engine::SceneObject> m_itemRoot;
    Engine::Ref<Engine::SceneObject> m_bonusItemRoot;
    /// Makes one reward card (an object carrying a UIItem).
    std::optional<Engine::ObjectTemplate> m_uiItemTemplate;
    /// Whether the score label has the ten digit sprites; without them it shows plain digits.
    bool m_scoreDigitSprites = true;
    bool isVictory = false;
    ItemList currentRewards;

    using UIPanel::OpenPanel;
    void OpenPanel(bool victory);

    /// The run's rewards, granted into the save by the run manager.
    virtual ItemList GetRewards();
    void Setup(const std::string& stageID, int score, int maxScore, const ItemList& items);

    /// Whether the rewards can be doubled for an advertisement: outside the daily and tower
    /// challenges, once per run.
    bool CanDoubleReward() const;
    /// Shows the advertisement whose reward is GetDoubleReward.
    void OnDoubleReward();
    /// Grants the rewards a second time and shows them as the bonus.
    void GetDoubleReward();

    /// Rebuilds the run in place, closes the panel and forgets the finished run's record.
    void OnRestart();
    /// Forgets the finished run's record and goes back to the lobby.
    void OnHome();

    /// Whether this run's rewards were already granted.
    bool IsSettled() const { return settled_; }

    void OnCreate() override;
    void OnDestroy() override;

protected:
    void OnOpenPanel() override;

private:
    void Settle();
    /// The new best's side effects: the save's best and idle rate (with an app root) and the
    /// next chapter chosen when this one was played to its end.
    void RecordBest(Main::GameMode mode, Common::GameSave* save);
    void LogProgression(Main::GameMode mode, int level) const;
    void OnNewRun();

    void AddCards(Engine::SceneObject& root, const ItemList& items);

    bool settled_ = false;
    bool doubled_ = false;
    int score_ = 0;
    int maxScore_ = 0;
    std::string modeName_;
};

/// Clears the save's in-run record and the run chosen for resuming in app (the app root of the
/// run being played; none: only the save's record).
void DeleteLastRecord(Main::PlayState* app);

}  // namespace Quarn::UI
