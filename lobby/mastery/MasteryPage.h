// MasteryPage: the weapon mastery page of the enhancement screen and its node grid.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/panels/UIPanel.h"

namespace Engine {
class Image;
class LoopGridView;
class LoopListItem;
class Text;
}  // namespace Engine
namespace Quarn::Game {
class GoldUpgradeLevelConfig;
struct GoldUpgradeLevelRow;
}  // namespace Quarn::Game

namespace Quarn::Lobby {

/// "I" to "X" for 1 to 10, "?" for anything else.
std::string RankNumeral(int value);

/// The page: its basic button goes back to the gold page.
class UIEnhanceMastery : public Engine::Component {
public:
    void OnClickBasic();
};

/// One weapon type: shows whether it is the active mastery and makes it so.
class EnhanceMasteryCategoryItem : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> m_activated;
    Engine::Ref<Engine::SceneObject> m_activateButton;
    Engine::Ref<Engine::Text> m_levelTxt;
    std::string m_weaponType;

    void UpdateActivate(Event::EventArgs& args);
    void Setup(int lv);
    void OnActivatedClicked();
    void OnItemClicked();

    void OnStart() override;
    void OnDestroy() override;

private:
    Event::SubscriptionList subscriptions_;
};

/// One node of the grid.
class EnhanceMasteryItem : public Engine::Component {
public:
    Engine::Ref<Engine::Image> m_progressFrame;
    Engine::Ref<Engine::SceneObject> m_nameLabel;
    Engine::Ref<Engine::SceneObject> m_badge;
    Engine::Ref<Engine::Text> m_nameTxt;
    Engine::Ref<Engine::Text> m_levelTxt;
    Engine::Ref<Engine::Text> m_badgeTxt;
    const Game::GoldUpgradeLevelRow* m_currentData = nullptr;

    void Setup(const Game::GoldUpgradeLevelRow* data);
};

/// The grid of mastery nodes: 120 cells, three to a row, one grid row per layer of a rank.
class MasteryPanel : public UI::UIPanel {
public:
    static constexpr int kCellCount = 120;

    Engine::Ref<Engine::LoopGridView> m_loopGridView;
    Engine::Ref<Engine::SceneObject> m_contentRoot;
    /// The mastery table (the app's, set by the panel's template).
    const Game::GoldUpgradeLevelConfig* config = nullptr;

    /// Opens the panel; the type is not used by the grid.
    void Open(const std::string& masteryType);
    void InitLoopGrid();
    Engine::LoopListItem* OnGetItemByRowColumn(Engine::LoopGridView& grid, int itemIndex, int row,
                                               int column);

private:
    bool gridReady_ = false;
};

}  // namespace Quarn::Lobby
