/*
 * Requests a rebuild at start and then forces one in every late update, because the flag stays
 * set; an object without a RectTransform is skipped.
 */
#include "framework/widgets/LateRebuildLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutRebuilder.h"

namespace Quarn::Framework {

void LateRebuildLayout::OnStart() {
    m_needRebuild = true;
}

void LateRebuildLayout::OnLateUpdate() {
    if (!m_needRebuild) {
        return;
    }
    if (auto* rect = GetSceneObject().GetComponent<Engine::RectTransform>()) {
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
}

}  // namespace Quarn::Framework
