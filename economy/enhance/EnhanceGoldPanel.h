// EnhanceGoldPanel: the result of one gold enhancement, old and new value side by side.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/panels/UIPanel.h"

namespace Engine {
class Text;
}

namespace Quarn::Lobby {

class EnhanceGoldItem;

/// Closing it unlocks the talent system once a talent point is held and the flag system once
/// 20 enhancements have been bought. A panel taken off the screen while open (its page left)
/// closes itself, so the unlock checks still run.
class EnhanceGoldPanel : public UI::UIPanel {
public:
    Engine::Ref<EnhanceGoldItem> m_enhanceGoldItem;
    Engine::Ref<Engine::Text> m_oldValue;
    Engine::Ref<Engine::Text> m_newValue;
    Engine::Ref<Engine::SceneObject> m_midArrow;

    void Setup(const std::string& itemName, int itemLv, int maxLv, float originalValue,
               float newValue, const std::string& unit);
    void SetupIcon(const EnhanceGoldItem& item);

    void OnDisable() override;

protected:
    void OnOpenPanel() override;
    void OnClosePanel() override;
    void AfterClosePanel() override;

private:
    // Opened and not yet closing: what a deactivation must close.
    bool shown_ = false;
};

}  // namespace Quarn::Lobby
