// UIGetItemPanel: shows one item its sender has already granted.
#pragma once

#include <optional>

#include "engine/core/Ref.h"
#include "framework/save/QuarnItem.h"
#include "run_ui/UIInGamePanel.h"

namespace Engine {
class Button;
}
namespace Quarn::Common {
class UIItem;
}

namespace Quarn::UI {

/// The item reward panel (the angel's healing, gold or tickets): the item's view with its
/// amount and a confirm button that closes it. Closing grants nothing: the sender has.
class UIGetItemPanel : public UIInGamePanel {
public:
    Engine::Ref<Common::UIItem> m_uiItem;
    Engine::Ref<Engine::Button> confirmBtn;
    std::optional<Common::QuarnItem> m_itemData;

    using UIPanel::OpenPanel;
    /// Keeps the item and opens the panel.
    void OpenPanel(const Common::QuarnItem& item);

protected:
    void OnOpenPanel() override;
};

}  // namespace Quarn::UI
