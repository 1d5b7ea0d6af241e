// SalePackPanel: one pack offered on its own, opened from the pack button.
#pragma once

#include "engine/core/Ref.h"
#include "framework/panels/UIPanel.h"

namespace Engine {
class Image;
}
namespace Quarn::Store {
class IAPProductConfig;
}

namespace Quarn::Lobby {

class UIPackItem;

/// Shows the product the lobby hub handed it ("OpenSalePack") in its pack cell.
class SalePackPanel : public UI::UIPanel {
public:
    Engine::Ref<UIPackItem> m_packItem;
    Engine::Ref<Engine::Image> m_packImg;
    const Store::IAPProductConfig* m_IAPconfig = nullptr;

    void Setup(const Store::IAPProductConfig* config) { m_IAPconfig = config; }

protected:
    void OnOpenPanel() override;
};

}  // namespace Quarn::Lobby
