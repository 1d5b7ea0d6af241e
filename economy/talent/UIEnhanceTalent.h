// UIEnhanceTalent: the talent panel: the talents, the selected one's detail, points and reset.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "framework/panels/UIPanel.h"

namespace Engine {
class Text;
class Toggle;
class ToggleGroup;
}  // namespace Engine

namespace Quarn::Lobby {

class UITalentDetail;
class UITalentItem;

/// Opened by the hub on "OpenTalentPanel". One talent point buys one level of the selected
/// talent; the reset gives every spent point back. Redraws at most once a frame after a change.
class UIEnhanceTalent : public UI::UIPanel {
public:
    Engine::Ref<Engine::ToggleGroup> m_toggleGroup;
    Engine::Ref<Engine::Toggle> m_defaultToggle;
    Engine::Ref<UITalentDetail> m_talentDetail;
    Engine::Ref<Engine::Text> m_talentLevel;
    Engine::Ref<Engine::Text> m_talentButtonLevel;
    Engine::Ref<Engine::Text> m_talentPointText;
    std::vector<Engine::Ref<UITalentItem>> m_talentItems;
    int m_selectedTalentId = 0;
    bool m_refresh = false;
    int m_totalLevel = 0;

    void InitTalents();
    void OnSelectTalent(int selectIdx);
    void TalentPoint_OnValueUpdated(int value);
    void OnTalentUpgrade();
    void OnTalentReset();
    void OnClickTotalLevel();
    void Redraw();

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

protected:
    void OnOpenPanel() override;
    void OnClosePanel() override;

private:
    void Unsubscribe();
    bool subscribed_ = false;
};

}  // namespace Quarn::Lobby
