// DrawCardPanel: reveals what a scroll-chest or pet draw brought, with buttons to draw again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "framework/panels/UIPanel.h"
#include "framework/save/QuarnItem.h"

namespace Engine {
class Image;
class ScrollRect;
class SceneObject;
}  // namespace Engine
namespace Quarn::BuyButton {
class BuyButtonSetting;
class UIBuyButton;
}  // namespace Quarn::BuyButton
namespace Quarn::Common {
class UIItem;
}

namespace Quarn::Lobby {

/// One cell per result, revealed one after the other; a draw of more than ten entries is merged
/// to one cell per distinct result (and, when still long, ordered by rarity, then amount). The
/// buttons come from the draw and run it again (paid first by the button). Closing a scroll
/// result announces the scroll book the first time.
class DrawCardPanel : public UI::UIPanel {
public:
    using Items = std::vector<std::shared_ptr<Common::QuarnItem>>;

    Engine::ObjectTemplate m_itemTemplate;
    Engine::Ref<Engine::SceneObject> m_itemRoot;
    Engine::Ref<Engine::SceneObject> m_closeBtn;
    Engine::Ref<BuyButton::UIBuyButton> m_buyAgainButton;
    Engine::Ref<BuyButton::UIBuyButton> m_buyMoreButton;
    Engine::Ref<Engine::ScrollRect> scrollRect;
    Engine::Ref<Engine::Image> m_chestImg;
    std::string m_normalChestSprite;
    std::string m_epicChestSprite;
    std::string m_petGachaSprite;
    std::string m_petGachaSpriteAD;
    bool isScroll = false;
    /// Seconds between two cells appearing.
    float revealStep = 0.08f;

    void ShowScroll(const BuyButton::BuyButtonSetting* buyAgain,
                    const BuyButton::BuyButtonSetting* buyMore, const Items& items);
    void ShowPet(const BuyButton::BuyButtonSetting* buyAgain,
                 const BuyButton::BuyButtonSetting* buyMore, const Items& items);
    void Show(const BuyButton::BuyButtonSetting* buyAgain,
              const BuyButton::BuyButtonSetting* buyMore, const Items& items);
    void Show(const BuyButton::BuyButtonSetting* buyAgain, const Items& items);
    void Show(const Items& items);

    void UnBrightAllScroll();
    void ShowAlterFromItem();

    /// The entries as the panel lays them out (merged and ordered when long).
    static Items Arrange(const Items& items);

    /// The cells in use, in order.
    std::vector<Common::UIItem*> Cells() const;
    /// Whether the reveal has shown every cell.
    bool Revealed() const { return revealed_; }

protected:
    void AfterClosePanel() override;

private:
    Common::UIItem* TakeCell();
    Engine::Task<void> Reveal(int generation);

    std::vector<Engine::Ref<Common::UIItem>> pool_;
    std::size_t used_ = 0;
    int generation_ = 0;
    bool revealed_ = true;
};

}  // namespace Quarn::Lobby
