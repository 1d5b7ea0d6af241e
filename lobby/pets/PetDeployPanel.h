// PetDeployPanel: chooses the slot a given pet goes into.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/panels/UIPanel.h"

namespace Engine {
class SceneObject;
}

namespace Quarn::Lobby {

class PetCard;
class PetSlot;

/// Shows the three slots with an arrow on each open one and the pet being deployed; a tap on an
/// open slot puts the pet there (replacing the pet it held) and closes the panel.
class PetDeployPanel : public UI::UIPanel {
public:
    std::vector<Engine::Ref<PetSlot>> m_petSlots;
    std::vector<Engine::Ref<Engine::SceneObject>> m_guideArrows;
    Engine::Ref<PetCard> m_currentPet;

    void Open(const std::string& petId);
    void Setup(const std::string& petID);
    void OnClickDeploy(int idx);
};

}  // namespace Quarn::Lobby
