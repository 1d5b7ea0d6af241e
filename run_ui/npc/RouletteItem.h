// RouletteItem: one slot of the angel's wheel.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Image;
class SceneObject;
class Text;
}  // namespace Engine
namespace Quarn::Game {
struct AngelItemData;
}

namespace Quarn::UI {

/// A wheel slot: the prize's picture, its amount and the re-roll mark.
class RouletteItem : public Engine::Component {
public:
    Engine::Ref<Engine::Image> m_itemIcon;
    Engine::Ref<Engine::Text> m_itemAmount;
    Engine::Ref<Engine::SceneObject> m_rerollIcon;

    /// Shows the prize; the mark shows when canReroll is set and the row is a re-roll slot.
    /// Healing shows the amount at the run's difficulty.
    void Setup(const Game::AngelItemData& itemChance, bool canReroll);
    void HideReroll();
};

}  // namespace Quarn::UI
