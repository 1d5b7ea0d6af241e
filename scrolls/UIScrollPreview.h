// UIScrollPreview: the detail panel of one scroll (icon, name, description, book buttons).
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/panels/UIPanel.h"

namespace Engine {
class Image;
class Slider;
class Text;
}  // namespace Engine

namespace Quarn::BuyButton {
class UIBuyButton;
}

namespace Quarn::Game {

struct ScrollData;

/// Shows a catalogue scroll: its icon, its localized (coloured) name, its description at the
/// player's book level with the next level's gain, its level and stored copies, and the
/// scroll book's buttons: unlock or upgrade (copies, and scroll dust after the first level,
/// paid by the button before the level-up), equip or remove in the selected preset, previous
/// and next. The panel is shared: the scroll book opens it with all buttons, item views
/// elsewhere open it view-only (SetViewOnly after OpenPanel), which hides the four controls
/// until the next ordinary opening. A level-up is written to the save at once, with the dust
/// it cost.
///
/// The scroll shown is held by address; catalogue entries live as long as the catalogue.
class UIScrollPreview : public UI::UIPanel {
public:
    // --- set by the panel's template -------------------------------------------------------
    Engine::Ref<Engine::Image> m_scrollIcon;
    Engine::Ref<Engine::Text> m_scrollName;
    Engine::Ref<Engine::Text> m_scrollDesc;
    Engine::Ref<Engine::Text> m_levelText;
    Engine::Ref<Engine::Slider> m_expSlider;
    Engine::Ref<Engine::Text> m_expText;
    Engine::Ref<BuyButton::UIBuyButton> m_upgradeBtn;
    Engine::Ref<BuyButton::UIBuyButton> m_equipBtn;
    Engine::Ref<Engine::SceneObject> m_leftBtn;
    Engine::Ref<Engine::SceneObject> m_rightBtn;

    using UI::UIPanel::OpenPanel;
    /// Stores the scroll and starts opening the panel without waiting for it.
    void OpenPanel(const ScrollData& scrollData);
    /// Hides the equip, upgrade, previous and next controls (also when the opening's hook,
    /// which shows them, has not run yet).
    void SetViewOnly();
    /// The scroll shown (null before the first opening).
    const ScrollData* Shown() const { return m_scrollData; }

    /// Redraws the description, level, copies and both buttons.
    void UpdatePanel();
    void UpdateEquipStatus();
    void OnEquipClicked();
    void OnRemoveClicked();
    /// One unlock or level-up (the dust was spent by the button).
    void OnUpgrade();
    void OnLeft();
    void OnRight();
    /// The description at the book level, with the next level's gain.
    static std::string GetScrollDesc(const ScrollData& scrollData);

    void OnUpdate() override;

protected:
    void OnOpenPanel() override;

private:
    void SetButtonsVisible(bool visible);

    const ScrollData* m_scrollData = nullptr;
    bool openHookPending_ = false;
    bool viewOnlyAfterHook_ = false;
};

}  // namespace Quarn::Game
