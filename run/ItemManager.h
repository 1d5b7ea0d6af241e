// ItemManager: the run's maker of named items and of gold and experience drops.
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "app/config/DropItemConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "run/buffs/BuffConfig.h"

namespace Engine {
class ObjectPoolRegistry;
class SceneObject;
class TemplateRegistry;
}  // namespace Engine

namespace Quarn::Game {

/// Puts the run's things on the ground: named items (enemy drops such as buff chests, area
/// drops, the run's start chest) made from the templates of its drop configuration, and the
/// gold coins and experience orbs of killed enemies, taken from the pool "ItemPool". Every
/// item and drop is placed under m_ItemRoot.
///
/// Named items are fresh instances and are remembered in createdItems; coins and orbs are
/// pooled because a run makes thousands of them. A template key the registry does not know is
/// an authoring mistake: it costs that drop, with a console error, never the run.
class ItemManager : public Engine::Component {
public:
    // --- authored by the run scene --------------------------------------------------------
    /// The drop configuration asset (none: nothing can be dropped).
    std::shared_ptr<const Item::DropItemConfig> m_itemSetting;
    /// Where the drop templates are registered.
    Engine::TemplateRegistry* templates = nullptr;
    /// The pools the coins and orbs come from.
    Engine::ObjectPoolRegistry* pools = nullptr;
    /// The parent of every item and drop (the scene's root level when none).
    Engine::Ref<Engine::SceneObject> m_ItemRoot;

    /// The run's flag-buff and enemy-buff configurations, given once by the start-up.
    void Setup(std::vector<BuffConfig> flagBuffs, std::vector<BuffConfig> enemyBuffs) {
        m_flagBuffs = std::move(flagBuffs);
        m_enemyBuffs = std::move(enemyBuffs);
    }

    /// Named items made by CreateItem, in order (destroyed ones read as null).
    const std::vector<Engine::Ref<Engine::SceneObject>>& CreatedItems() const {
        return createdItems;
    }

    /// Makes a new instance of the first template of the configuration's items whose name is
    /// itemName (exact), at position with no rotation, and remembers it; null when none is.
    Engine::SceneObject* CreateItem(const std::string& itemName, const glm::vec3& position);
    /// Spawns amount pooled instances of the template under templateKey at position; the
    /// ones made, fewer when the template cannot be built.
    std::vector<Engine::SceneObject*> CreateDropItem(const std::string& templateKey, int amount,
                                                     const glm::vec3& position);
    /// Drops coins gold coins of the configuration's gold template at position.
    std::vector<Engine::SceneObject*> CreateGold(const glm::vec3& position, int coins);
    /// Drops the orbs of totalExp experience (GetExpStoneCount of it, rounded half to even)
    /// of the configuration's exp template at position.
    std::vector<Engine::SceneObject*> CreateExp(const glm::vec3& position, float totalExp);
    /// The number of orbs of an experience amount: the smallest n of at least 1 with
    /// n (n + 1) / 2 >= exp.
    static int GetExpStoneCount(int exp);

private:
    std::vector<Engine::Ref<Engine::SceneObject>> createdItems;
    // The buff tables are combined from these once the buff tables' reader exists.
    std::vector<BuffConfig> m_flagBuffs;
    std::vector<BuffConfig> m_enemyBuffs;
};

}  // namespace Quarn::Game
