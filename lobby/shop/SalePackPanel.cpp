// SalePackPanel: one pack offered on its own, opened from the pack button.
#include "lobby/shop/SalePackPanel.h"

#include "lobby/shop/UIPackItem.h"

namespace Quarn::Lobby {

void SalePackPanel::OnOpenPanel() {
    UIPanel::OnOpenPanel();
    if (UIPackItem* item = m_packItem.Get()) {
        item->Setup(m_IAPconfig);
    }
}

}  // namespace Quarn::Lobby
