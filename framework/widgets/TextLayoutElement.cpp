/*
 * Measures the label in the horizontal input pass and reports its width, limited by maxWidth, as
 * the preferred width.
 */
#include "framework/widgets/TextLayoutElement.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace Quarn::UI {

void TextLayoutElement::CalculateLayoutInputHorizontal() {
    LayoutElement::CalculateLayoutInputHorizontal();
    if (!m_text) {
        m_text = GetSceneObject().GetComponent<Engine::Text>();
    }
    if (m_text) {
        // A negative maxWidth counts as 0, since std::clamp needs ordered bounds.
        preferredWidth = std::clamp(m_text->PreferredWidth(), 0.0f, std::max(0.0f, maxWidth));
    }
}

}  // namespace Quarn::UI
