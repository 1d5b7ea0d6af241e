// EnhanceGoldItem: one ability tile of the gold enhancement page.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Quarn::Lobby {

/// Shows an ability's name and level, or the locked face while its level is 0.
class EnhanceGoldItem : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> m_unlocked;
    Engine::Ref<Engine::SceneObject> m_locked;
    Engine::Ref<Engine::Text> m_lv;
    Engine::Ref<Engine::Text> m_itemName;
    Engine::Ref<Engine::Image> m_icon;
    Engine::Ref<Engine::Image> m_bg;

    void Setup(const std::string& itemName, int lv, int maxLv, std::function<void()> onClicked);
    /// The tile's button: runs the action given to Setup.
    void OnIconClicked();
    /// Takes the icon and background pictures of another tile.
    void CopySprite(const EnhanceGoldItem& item);

    std::string ItemName() const;
    int LV() const { return m_level; }
    int MaxLV() const { return m_maxLv; }

private:
    std::function<void()> m_onClicked;
    int m_level = 0;
    int m_maxLv = 0;
};

}  // namespace Quarn::Lobby
