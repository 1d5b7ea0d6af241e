// UIResourcesBar: the lobby's bar of currencies and stamina with the recovery countdown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Text;
}
namespace Quarn::Common {
class GameSave;
}

namespace Quarn::Lobby {

/// Follows every change of the shown currencies and stamina (a change only marks its label;
/// labels are written at most once per frame). While stamina is below its maximum a countdown
/// ticks every 125 ms of unscaled time on the frame loop, and the tick that finds a point due
/// credits the points time restored.
class UIResourcesBar : public Engine::Component {
public:
    Engine::Ref<Engine::Text> m_GoldText;
    Engine::Ref<Engine::Text> m_GemText;
    Engine::Ref<Engine::Text> m_EnergyText;
    Engine::Ref<Engine::Text> m_EnergyCountDown;
    Engine::Ref<Engine::Text> m_FlagLeafText;
    Engine::Ref<Engine::Text> m_FlagStoneText;
    Engine::Ref<Engine::Text> m_PetGachaCoinText;
    Engine::Ref<Engine::Text> m_PetFoodText;
    Engine::Ref<Engine::Text> m_ScrollStoneText;

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void UpdateGold(std::int64_t) { m_UpdateGold = true; }
    void UpdateGem(std::int64_t) { m_UpdateGem = true; }
    void UpdateEnergy(std::int64_t) { m_UpdateStamina = true; }
    void UpdateFlagLeaf(std::int64_t) { m_UpdateFlagLeaf = true; }
    void UpdateFlagStone(std::int64_t) { m_UpdateFlagStone = true; }
    void UpdateScrollStone(std::int64_t) { m_UpdateScrollStone = true; }
    void UpdatePetFood(std::int64_t) { m_UpdatePetFood = true; }
    void UpdatePetGachaCoin(std::int64_t) { m_UpdatePetGachaCoin = true; }

    void UpdateResources(Engine::Text* target, std::int64_t amount);
    void UpdateResources(Engine::Text* target, std::int64_t amount, std::int64_t maxAmount);
    void StartCountdown();
    void CancelCountdown();
    void UpdateEnergyCountDown();
    void OnClickGem() {}
    void OnClickStamina();

    bool IsCountingDown() const { return m_isCountingDown; }

private:
    bool m_rebuildLayout = false;
    bool m_isCountingDown = false;
    /// Unscaled seconds since the countdown's last tick.
    float m_sinceTick = 0.0f;
    bool m_counting = false;
    /// The save whose attributes are heard.
    Common::GameSave* m_heard = nullptr;
    bool m_UpdateGold = true;
    bool m_UpdateGem = true;
    bool m_UpdateStamina = true;
    bool m_UpdateFlagStone = true;
    bool m_UpdateFlagLeaf = true;
    bool m_UpdateScrollStone = true;
    bool m_UpdatePetFood = true;
    bool m_UpdatePetGachaCoin = true;
};

/// The player's name, shown at once after a rename.
class UIProfile : public Engine::Component {
public:
    Engine::Ref<Engine::Text> m_PlayerName;

    void OnStart() override;
    void OnDestroy() override;
    void UpdatePlayerName();
    void OnPlayerNameChanged(const std::optional<std::string>&) { UpdatePlayerName(); }

private:
    Common::GameSave* m_heard = nullptr;
};

/// The device's advertising identifier, for support: filled once when the lobby starts.
class GAIDShower : public Engine::Component {
public:
    Engine::Ref<Engine::Text> GAIDText;

    void OnStart() override;
};

}  // namespace Quarn::Lobby
