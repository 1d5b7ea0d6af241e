// UITooltip: the one tooltip box, placed next to an anchor and kept inside the canvas.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/save/QuarnItem.h"

namespace Engine {
class RectTransform;
class SceneObject;
class Text;
}  // namespace Engine

namespace Quarn::Common {
class UIItem;
}

namespace Quarn::Dialog {

/// The component on a tooltip template's root: a box (body) with an optional title, a text and
/// an optional item row, and an arrow on its top and its bottom edge. The root sits on the
/// anchor; AdjustTooltipPosition shifts the box sideways to keep it inside the canvas and puts
/// it above the anchor, or below it (hanging, upper arrow shown) when it would pass the top.
class UITooltip : public Engine::Component {
public:
    // --- set by the tooltip's template -----------------------------------------------------
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Engine::Text> contentText;
    /// The visible box.
    Engine::Ref<Engine::RectTransform> body;
    Engine::Ref<Engine::SceneObject> m_itemRoot;
    Engine::Ref<Common::UIItem> m_uiItem;
    Engine::Ref<Engine::Text> m_itemAmount;
    Engine::Ref<Engine::SceneObject> m_arrow_upper;
    Engine::Ref<Engine::SceneObject> m_arrow_lower;

    /// Fills the box: the title (hidden when empty), the item row with the held amount (hidden
    /// without an item) and the text, then lays the box out at once.
    void Setup(const std::string& title, const std::string& content,
               const std::optional<Common::QuarnItem>& item);
    /// Keeps the box inside canvasRect (a full-screen rectangle centred on its origin).
    void AdjustTooltipPosition(Engine::RectTransform& canvasRect);
};

}  // namespace Quarn::Dialog
