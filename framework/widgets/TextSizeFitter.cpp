/*
 * Runs the base fitter first and then sets the label's width, both in the horizontal layout pass
 * and on size changes.
 */
#include "framework/widgets/TextSizeFitter.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Quarn::UI {

void TextSizeFitter::SetLayoutHorizontal() {
    ContentSizeFitter::SetLayoutHorizontal();
    FitLabel();
}

void TextSizeFitter::OnRectTransformDimensionsChange() {
    ContentSizeFitter::OnRectTransformDimensionsChange();
    FitLabel();
}

void TextSizeFitter::FitLabel() {
    if (!m_text) {
        m_text = GetSceneObject().GetComponent<Engine::Text>();
    }
    if (!m_text) {
        return;
    }
    // The rectangle comes from the label's own object, as an assigned m_text may sit elsewhere.
    auto* rect = m_text->GetSceneObject().GetComponent<Engine::RectTransform>();
    if (rect != nullptr) {
        // With maxWidth 200, a preferred width of 320 gives 200 and one of 90 stays 90.
        rect->SetSizeWithCurrentAnchors(Engine::Axis::Horizontal,
                                        std::min(m_text->PreferredWidth(), maxWidth));
    }
}

}  // namespace Quarn::UI
