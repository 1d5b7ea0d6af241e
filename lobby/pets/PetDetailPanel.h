// PetDetailPanel: one pet's stats and effects, its level-ups, reset, deployment and removal.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/panels/UIPanel.h"
#include "run/PetConfig.h"

namespace Engine {
class Button;
class Input;
class SceneObject;
class Text;
}  // namespace Engine
namespace Quarn::BuyButton {
class UIBuyButton;
}
namespace Quarn::RedDot {
class RedDotUI;
}

namespace Quarn::Lobby {

class PetCard;

/// Shows a pet at its level: stats grown by its rarity's coefficient, the bonus every owned pet
/// gives (stronger every 5 levels) and the battle scroll it brings when deployed (stronger every
/// 10). A level-up costs the pet's copies and pet food, both growing with the level; after one,
/// an offer to go as far as the player can afford shows until the next tap elsewhere. A reset
/// returns the pet to level 1 and refunds what its levels cost.
class PetDetailPanel : public UI::UIPanel {
public:
    /// The player's pointer, whose next release hides the level-up shortcut (set by the
    /// template; none: the shortcut stays until the panel shows again).
    Engine::Input* input = nullptr;
    Engine::Ref<PetCard> m_petCard;
    Engine::Ref<Engine::Text> m_txtName;
    Engine::Ref<Engine::Text> m_txtDesc;
    Engine::Ref<Engine::Text> m_txtOwnedEffect;
    Engine::Ref<Engine::Text> m_txtOwnedEffectTitle;
    Engine::Ref<Engine::Text> m_txtBattleEffect;
    Engine::Ref<Engine::Text> m_txtBattleEffectTitle;
    Engine::Ref<Engine::Text> m_healthTxt;
    Engine::Ref<Engine::Text> m_arrowAtkTxt;
    Engine::Ref<Engine::Text> m_swordAtkTxt;
    Engine::Ref<Engine::SceneObject> m_btnReset;
    Engine::Ref<Engine::SceneObject> m_btnDeploy;
    Engine::Ref<Engine::Button> m_btnGoTrain;
    Engine::Ref<Engine::SceneObject> m_goTrainLockedTip;
    Engine::Ref<Engine::SceneObject> m_EquipBtn;
    Engine::Ref<Engine::SceneObject> m_UnequipBtn;
    Engine::Ref<Engine::SceneObject> m_upgradeToMaxBtn;
    Engine::Ref<BuyButton::UIBuyButton> m_btnUpgrade;
    Engine::Ref<RedDot::RedDotUI> m_btnUpgradeRedDot;
    Engine::Ref<Engine::Text> m_upgradeToMaxTxt;
    const Game::PetConfig::PetData* m_currentPetData = nullptr;
    const Game::PetConfig::PetRarityConfig* m_currentRarityConfig = nullptr;
    bool m_isLevelUpThisFrame = false;
    bool m_needRefresh = false;

    void Open(const std::string& petId);
    void Setup(const std::string& petID);
    void RefreshView();
    void RefreshUpgradeButton(int petLevel);
    void RefreshEquipBtn(Event::EventArgs& args);
    void OnPetUpgraded();
    int GetCanUpgradeLevel() const;

    void OnClickUpgradeToMax();
    void OnClickReset();
    void OnClickDeploy();
    void OnClickUnequip();
    void OnClickGoTrain();
    void OnClickOwnEffect();
    void OnClickBattleEffect();

    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

    /// The owned effect's level and value at a pet level.
    static int OwnedEffectLevel(int petLevel) { return petLevel / 5; }
    static int DeployEffectLevel(int petLevel) { return petLevel / 10; }

private:
    /// The walk of an upgrade to the maximum: the level reached and what is left.
    struct Walk {
        int level;
        int exp;
        long long food;
        bool stepped;
    };
    Walk WalkUp() const;
    std::string OwnedEffectText(int effectLevel) const;
    std::string BattleEffectText(int effectLevel) const;
    void Announce();
    void RefreshEquipButtons();
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Lobby
