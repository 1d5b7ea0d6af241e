// UIWeaponPanel: the in-run codex of the bow and sword weapon scrolls.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "framework/vocab/ScrollType.h"
#include "run_ui/UIInGamePanel.h"

namespace Engine {
class Text;
}
namespace Quarn::Game {
class ScrollContainer;
struct ScrollData;
}  // namespace Quarn::Game

namespace Quarn::UI {

class UIWeaponDescEntry;
class WeaponScrollItem;

/// Two columns, the bow scrolls and the sword scrolls of the catalogue, each entry with a star
/// per level reached in this run; pressing one shows its name and one line per level, coloured
/// by whether that level is below, at or above the level reached. The game is paused while it
/// is open. The lists are read once per panel; levels and lines are refreshed at each opening
/// and press.
class UIWeaponPanel : public UIInGamePanel {
public:
    std::optional<Engine::ObjectTemplate> weaponItemTemplate;
    Engine::Ref<Engine::SceneObject> arrowRoot;
    Engine::Ref<Engine::SceneObject> swordRoot;
    std::vector<Engine::Ref<WeaponScrollItem>> arrowItems;
    std::vector<Engine::Ref<WeaponScrollItem>> swordItems;
    Engine::Ref<Engine::Text> scrollNameText;
    Engine::Ref<Engine::SceneObject> entryRoot;
    std::optional<Engine::ObjectTemplate> descEntryTemplate;
    std::vector<Engine::Ref<UIWeaponDescEntry>> descEntryList;
    std::map<Game::ScrollType, std::vector<const Game::ScrollData*>> scrollTypeToDataDict;
    int currentSelectIdx = -1;
    Game::ScrollType currentSelectType = Game::ScrollType::Arrow;
    Engine::Color behindLevelDescColor = Engine::Color::White();
    Engine::Color curLevelDescColor = Engine::Color::White();
    Engine::Color beyondLevelDescColor = Engine::Color::White();
    /// The catalogue listed (null: the run's scroll manager's).
    const Game::ScrollContainer* catalogue = nullptr;

    void Setup();
    void SetupScroll(Game::ScrollType scrollType, std::vector<Engine::Ref<WeaponScrollItem>>& items,
                     Engine::SceneObject* root);
    void OnSelectScroll(Game::ScrollType scrollType, int selectIdx);
    void SetupDesc(const Game::ScrollData& scrollData);
    /// One text per level of a level scroll (backslash-n shown as a comma), else the scroll's
    /// description.
    static std::vector<std::string> GetScrollDesc(const Game::ScrollData& scrollData);
    void UpdateSelectItem();
    Engine::Color GetDescColor(int indexLevel, int curLevel) const;
    void ClearSelection();
    void CloseScrollDetailPanel();
    /// The level the scroll has reached in this run (0 for one without levels).
    static int CurrentLevelOf(const Game::ScrollData& scrollData);

protected:
    void OnOpenPanel() override;

private:
    const Game::ScrollContainer* Catalogue() const;
};

}  // namespace Quarn::UI
