// UIPackItem: one pack cell with its title, count, contents, value and buy button.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"

namespace Engine {
class Image;
class SceneObject;
class Text;
}  // namespace Engine
namespace Quarn::BuyButton {
class UIBuyButton;
}
namespace Quarn::Store {
class IAPProductConfig;
}

namespace Quarn::Lobby {

/// Shows a pack product within its period's limit: purchasable with its product button while
/// purchases are left ("{title} ({bought}/{limit})"), a grey "Common_Purchased" after. A
/// "FREE" pack carries a red dot until taken. It follows every grant and its period's
/// roll-over.
class UIPackItem : public Engine::Component {
public:
    const Store::IAPProductConfig* m_packConfig = nullptr;
    Engine::Ref<Engine::Text> m_packTitle;
    /// Builds one item view under the root (set by the builder).
    std::function<void(Engine::SceneObject& root, const Store::IAPProductConfig& product,
                       std::size_t index)>
        m_uiItem;
    Engine::Ref<Engine::SceneObject> m_uiItemRoot;
    Engine::Ref<BuyButton::UIBuyButton> m_uiBuyButton;
    Engine::Ref<Engine::Text> m_valueRatio;
    Engine::Ref<Engine::SceneObject> m_redDot;
    Engine::Ref<Engine::Image> m_packImg;

    void OnStart() override;
    void OnDestroy() override;

    void Setup(const Store::IAPProductConfig* config);
    void UpdatePack();
    void OnGetProduct(Event::EventArgs& args);
    void OnNewDay(Event::EventArgs& args);
    void OnNewWeek(Event::EventArgs& args);
    void OnNewMonth(Event::EventArgs& args);

private:
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Lobby
