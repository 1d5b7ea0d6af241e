// SelectScrollItem: the offer card of one scroll; TalentScrollItem adds weapon level marks.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace Engine
namespace Quarn::Game {
struct ScrollData;
}
namespace Quarn::Item {
class ItemSpriteConfig;
}
namespace Quarn::Common {
class UIItem;
}

namespace Quarn::UI {

/// One card of a scroll offer: the scroll's item view (framed by its kind), its name in its
/// kind's colour, its description at the player's book level, a background by kind, a select
/// button and an outline shown while it is the choice.
class SelectScrollItem : public Engine::Component {
public:
    /// Card backgrounds by scroll kind name (null: the configuration assets' frame table).
    const Item::ItemSpriteConfig* frameConfig = nullptr;
    Engine::Ref<Common::UIItem> uiItem;
    Engine::Ref<Engine::Text> itemName;
    Engine::Ref<Engine::Text> itemDescription;
    Engine::Ref<Engine::Image> itemBG;
    Engine::Ref<Engine::Button> selectBtn;
    Engine::Ref<Engine::SceneObject> selectOutline;

    virtual void Setup(const Game::ScrollData& scrollData);
    /// Adds onSelect to the select button's clicks (nothing without a button).
    virtual void Setup(std::function<void()> onSelect);
    virtual void SetBtnShow(bool isShow);
    void SetOnSelect(bool isSelect);
};

/// The card of a weapon choice: the marks show the levels reached and the levels this pick
/// would add.
class TalentScrollItem : public SelectScrollItem {
public:
    /// The marks' pictures: kind name + "_Point" (reached and next), + "_BG" (empty).
    const Item::ItemSpriteConfig* pointConfig = nullptr;
    std::vector<Engine::Ref<Engine::SceneObject>> reachLevelIcon;
    std::vector<Engine::Ref<Engine::SceneObject>> emptyLevelIcon;
    std::vector<Engine::Ref<Engine::SceneObject>> nextLevelIcon;
    int canActiveTimes = 1;

    using SelectScrollItem::Setup;
    void Setup(const Game::ScrollData& scrollData, int curLevel, int maxLevel,
               const std::string& scrollName, const std::string& scrollDesc, int activeTimes);
    /// Gives the marks the pictures of the kind.
    void SetLevelIcon(const std::string& typeName);
    void UpdateLevelIcon(int curLevel, int maxLevel);
    /// Hides every mark: a scroll without levels has none to show.
    void HideLevelIcons();
};

}  // namespace Quarn::UI
