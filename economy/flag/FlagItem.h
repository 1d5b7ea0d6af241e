// FlagItem: one flag's row on the flag panel: its value, next milestone, lock and buy button.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/tables/EnhanceFlagConfig.h"
#include "framework/values/Decimal.h"

namespace Engine {
class Input;
class Text;
}  // namespace Engine
namespace Quarn::BuyButton {
class UIBuyButton;
}
namespace Quarn::RedDot {
class RedDotUI;
}

namespace Quarn::Lobby {

/// A level costs flag leaves, except each step from a level ending in 9, which costs stones.
/// After a level bought with the button, a shortcut offers every further level the player can
/// afford in one step, until the next pointer release anywhere.
class FlagItem : public Engine::Component {
public:
    using FlagData = Game::EnhanceFlagConfig::FlagData;

    /// The player's pointer, whose next release hides the level-up shortcut (set by the
    /// template; none: the shortcut stays).
    Engine::Input* input = nullptr;

    Engine::Ref<Engine::Text> m_flagText;
    Engine::Ref<Engine::Text> m_nextLevelText;
    Engine::Ref<Engine::SceneObject> m_lock;
    Engine::Ref<Engine::Text> m_lockInfo;
    Engine::Ref<BuyButton::UIBuyButton> m_btnUpgrade;
    Engine::Ref<Engine::SceneObject> m_upgradeToMaxBtn;
    Engine::Ref<Engine::Text> m_upgradeToMaxTxt;
    Engine::Ref<RedDot::RedDotUI> m_RedDot;
    FlagData m_flagConfig;
    bool m_isLocked = false;
    bool m_isLevelUpThisFrame = false;
    std::string costName;
    Framework::Decimal costAmount;

    void Setup(const FlagData& flagConfig);
    void UpdateUI();
    void UpdateLock();
    void CheckUnlock(Event::EventArgs& args);
    /// The buy button's action, after the button has taken the price.
    void OnUpgradeFlag();
    /// The level reached by buying every affordable level in order.
    int GetCanUpgradeLevel() const;
    void OnClickUpgradeToMax();
    void OnClickInfo();

    /// The saved level of a flag (0 without a save or an entry).
    static int SavedLevel(const std::string& abilityName);
    /// The price of the step from level: its currency and amount.
    static std::pair<std::string, Framework::Decimal> StepPrice(const FlagData& row, int level);
    /// The colour of a flag's name by the first letter of its ability key.
    static std::string GetBuffColorString(const std::string& buffType);

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    void SetSavedLevel(int level);
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Lobby
