// FastPlayPanel: a sweep of the chosen chapter at its best level, paid with stamina.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/panels/UIPanel.h"
#include "framework/save/QuarnItem.h"

namespace Engine {
class Text;
}
namespace Quarn::BuyButton {
class UIBuyButton;
}

namespace Quarn::Main {
class PlayState;
}

namespace Quarn::Lobby {

/// Opened by the hub on "FastPlay". The multiplier (1, 3, 5, 10 or 20) sets the stamina price
/// (5 each) and scales the rewards; the result offers an advertisement that grants the same
/// rewards once more. The chosen multiplier stays while the panel lives.
class FastPlayPanel : public UI::UIPanel {
public:
    using Items = std::vector<std::shared_ptr<Common::QuarnItem>>;
    static constexpr int kStaminaPerRun = 5;

    Engine::Ref<Engine::Text> m_bestRecord;
    Engine::Ref<Engine::Text> multiplierText;
    Engine::Ref<BuyButton::UIBuyButton> m_StartBtn;
    std::vector<int> m_multiplierList = {1, 3, 5, 10, 20};
    int m_multiplierIdx = 0;
    /// The app root whose chapter rewards a sweep pays, set by the template (none: a sweep pays
    /// nothing).
    Main::PlayState* app = nullptr;

    void SetupUI();
    void UpdateMultiplier();
    void OnIncreaseMultiplier();
    void OnDecreaseMultiplier();
    int Multiplier() const;
    /// The sweep, after the start button has taken the stamina.
    void onClickPlay();
    static void GiveReward(const Items& items, int reason);
    static void ShowDoubleReward(const Items& items);
    /// The rewards of the last sweep (tests).
    const Items& LastRewards() const { return lastRewards_; }

    void OnStart() override;

protected:
    void OnOpenPanel() override;

private:
    Items lastRewards_;
};

}  // namespace Quarn::Lobby
