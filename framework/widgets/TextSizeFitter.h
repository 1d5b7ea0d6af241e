// TextSizeFitter: a size fitter that caps its label's width.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/layout/ContentSizeFitter.h"

namespace Engine {
class Text;
}

namespace Quarn::UI {

/// The toolkit's content size fitter, then the label's width (keeping its anchors) set to the
/// smaller of its preferred width and maxWidth, so a label fits short texts tightly and wraps
/// long ones at maxWidth. It fits whenever its rectangle's size changed, and in the layout's
/// own horizontal pass too: a new text marks the layout, so the label refits with its text
/// even when its rectangle kept its size, and its height (a vertical fit) is measured at the
/// width just set.
class TextSizeFitter : public Engine::ContentSizeFitter {
public:
    /// The label sized (the one on this object, found on first use).
    Engine::Ref<Engine::Text> m_text;
    /// The widest the label gets.
    float maxWidth = 200.0f;

    void SetLayoutHorizontal() override;
    void OnRectTransformDimensionsChange() override;

private:
    void FitLabel();
};

}  // namespace Quarn::UI
