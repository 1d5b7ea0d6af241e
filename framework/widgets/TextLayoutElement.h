// TextLayoutElement: a layout element whose preferred width follows its label up to a limit.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/layout/LayoutElement.h"

namespace Engine {
class Text;
}

namespace Quarn::UI {

/// Placed on labels that grow with their text up to maxWidth and then wrap: in the horizontal
/// input pass the preferred width becomes the label's preferred width clamped to 0..maxWidth.
class TextLayoutElement : public Engine::LayoutElement {
public:
    /// The label measured (the one on this object, found on first use).
    Engine::Ref<Engine::Text> m_text;
    /// The widest the element asks to be.
    float maxWidth = 200.0f;

    void CalculateLayoutInputHorizontal() override;
};

}  // namespace Quarn::UI
