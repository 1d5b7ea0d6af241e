// Engine::CanvasGroup: alpha and input switches for a whole UI subtree.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiGeneration.h"

namespace Engine {

/// Applies to its object and everything below: alpha multiplies the drawn colour,
/// interactable=false makes buttons, toggles, sliders and fields below ignore input (and show
/// their disabled state), blocksRaycasts=false makes the subtree transparent to pointers so
/// what lies behind receives them. Nested groups combine (alphas multiply, any false wins)
/// unless ignoreParentGroups is set, which stops the combination at this group.
class CanvasGroup : public Component {
public:
    CanvasGroup() { UiGeneration::Bump(); }
    ~CanvasGroup() override { UiGeneration::Bump(); }
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

private:
    float alpha_ = 1.0f;
};

}  // namespace Engine
