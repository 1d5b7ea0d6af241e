// LevelUpPanel: a small notice of a level reached, with its rewards.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "framework/panels/UIPanel.h"
#include "framework/save/QuarnItem.h"

namespace Quarn::Common {
class UIItem;
}

namespace Quarn::UI {

/// Shows the level reached, the new stamina maximum and the rewards; its play button closes it,
/// and once closed it sends "OnLevelUpPanelClose". Kept as a loadable lobby panel: no flow of
/// the game opens it yet, and nothing hears its closing.
class LevelUpPanel : public UIPanel {
public:
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Engine::Text> levelText;
    Engine::Ref<Engine::Text> levelNum;
    Engine::Ref<Engine::SceneObject> rewardsContainer;
    Engine::Ref<Engine::Text> maxEnergyText;
    Engine::Ref<Engine::Button> playButton;
    /// Makes one reward's item view under the container (set by the template).
    std::function<Common::UIItem&(Engine::SceneObject& container)> rewardTemplate;

    using UIPanel::OpenPanel;
    /// Binds the play button.
    void OnStart() override;

    /// Opens the panel (not awaited) and fills it: the texts, and one item view per reward in
    /// order once the old ones are cleared.
    void OpenPanel(int toLevel, int maxEnergy,
                   const std::optional<std::vector<Common::QuarnItem>>& rewards);
    /// Destroys every reward view (at the end of the frame).
    void ClearRewards();
    /// The play button: closes the panel.
    void OnPlayButtonClicked();

protected:
    void AfterClosePanel() override;
};

}  // namespace Quarn::UI
