// UIDevilItem: one side of a devil's deal.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine
namespace Quarn::Common {
class UIItem;
}
namespace Quarn::Game {
struct ScrollData;
}

namespace Quarn::UI {

/// What a deal takes or gives: a scroll's view, name and description, or an ability's picture,
/// name and amount.
class UIDevilItem : public Engine::Component {
public:
    Engine::Ref<Engine::Image> m_itemIcon;
    /// The scroll view (may be absent).
    Engine::Ref<Common::UIItem> m_uiItem;
    Engine::Ref<Engine::Text> m_LostItemName;
    Engine::Ref<Engine::Text> m_LostItemAmount;
    Engine::Ref<Engine::Text> m_LostItemDesc;

    void SetupAsScroll(const Game::ScrollData& scroll);
    /// An empty amount or description hides its label.
    void Setup(const std::string& itemName, const std::string& img, const std::string& amount,
               const std::string& desc);
};

}  // namespace Quarn::UI
