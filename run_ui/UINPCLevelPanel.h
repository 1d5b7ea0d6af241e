// UINPCLevelPanel: what the panels of the characters met at a level (angel, devil, merchant)
// share: the character's name, its level and the way out.
#pragma once

#include "engine/core/Ref.h"
#include "run_ui/UIInGamePanel.h"

namespace Engine {
class Text;
}

namespace Quarn::UI {

/// Opened with the level of the character met; shows the character's name and that level,
/// and closes when the player leaves. The game stays paused while it is open.
class UINPCLevelPanel : public UIInGamePanel {
public:
    Engine::Ref<Engine::Text> titleLabel;
    Engine::Ref<Engine::Text> levelLabel;
    Engine::Ref<Engine::Text> leaveLabel;
    /// The level of the character last met.
    int level = 0;

    using UIPanel::OpenPanel;
    /// Takes the character's level and opens the panel.
    void OpenPanel(int npcLevel);
    void OnLeave();

protected:
    /// The localization key of the character's name.
    virtual const char* TitleKey() const = 0;
    void OnOpenPanel() override;
};

}  // namespace Quarn::UI
