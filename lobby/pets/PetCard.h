// PetCard: one pet's card on the pet screen, in a slot, or on the slot's pet choice.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "run/PetConfig.h"

namespace Engine {
class Image;
class SceneObject;
class Slider;
class Text;
}  // namespace Engine
namespace Quarn::RedDot {
class RedDotUI;
}

namespace Quarn::Lobby {

/// Shows a pet: picture, rarity background, level and experience toward its next level, and
/// the marks of a pet in a slot and of a pet not owned. A tap opens the pet's detail (or, on the
/// slot's pet choice, picks an owned pet for the slot). Refreshes itself when a pet is deployed
/// or taken out and when its own pet levels up.
class PetCard : public Engine::Component {
public:
    Engine::Ref<Engine::Image> m_icon;
    Engine::Ref<Engine::SceneObject> m_DeployBattle;
    Engine::Ref<Engine::SceneObject> m_NotOwned;
    Engine::Ref<Engine::Text> m_Level;
    Engine::Ref<Engine::Text> m_Exp;
    Engine::Ref<Engine::Slider> m_expSlider;
    /// The rarity backgrounds, children of "BGs" named "BG_" + the rarity's name.
    std::vector<Engine::Ref<Engine::SceneObject>> m_bgs;
    Engine::Ref<RedDot::RedDotUI> m_reddot;
    const Game::PetConfig::PetData* m_petConfig = nullptr;
    bool m_isSelectingMode = false;

    /// Binds the card to the pet of the id (a console error, and nothing, for an unknown id).
    void Setup(const std::string& petID, bool refreshView);
    void Setup(const Game::PetConfig::PetData& petConfig, bool refreshView);
    void UpdateInfo();
    void UpdateEquipStatus(Event::EventArgs& args);
    void OnPetUpgraded(Event::EventArgs& args);
    void OnClicked();
    void SetSelectingMode() { m_isSelectingMode = true; }
    std::string GetPetID() const;
    const Game::PetConfig::PetData* GetPetConfig() const { return m_petConfig; }

    void OnDestroy() override;

private:
    void ShowEquipStatus();
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Lobby
