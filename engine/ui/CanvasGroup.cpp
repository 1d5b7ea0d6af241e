/*
 * Keeps a canvas group's alpha within 0 to 1, so 1.5 becomes 1.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace Engine {

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

}  // namespace Engine
