// PetDeployPanel: chooses the slot a given pet goes into.
#include "lobby/pets/PetDeployPanel.h"

#include "engine/core/SceneObject.h"
#include "framework/events/BusEvents.h"
#include "framework/save/GameSave.h"
#include "lobby/pets/PetCard.h"
#include "lobby/pets/PetLobby.h"
#include "lobby/pets/PetRules.h"
#include "lobby/pets/PetSlot.h"

namespace Quarn::Lobby {

// Lets the player pick a slot for one pet and writes the choice to the save. Open shows the panel
// and then Setup redraws the slots, arrows and pet card; a slot tap then takes the pet's id from
// that card, so Setup must have bound it first.
void PetDeployPanel::Open(const std::string& petId) {
    OpenPanel();
    Setup(petId);
}

void PetDeployPanel::Setup(const std::string& petID) {
    for (std::size_t i = 0; i < m_petSlots.size(); ++i) {
        if (PetSlot* slot = m_petSlots[i].Get()) {
            slot->Setup();
        }
        // The arrow list may be shorter than the slot list or have gaps.
        if (i < m_guideArrows.size() && m_guideArrows[i]) {
            m_guideArrows[i]->SetActive(PetSlot::IsOpen(static_cast<int>(i)));
        }
    }
    if (m_currentPet) {
        m_currentPet->Setup(petID, true);
    }
}

void PetDeployPanel::OnClickDeploy(int idx) {
    Common::GameSave* save = PetLobby::Save();
    if (save == nullptr || !m_currentPet || idx < 0 || idx >= PetRules::kSlotCount ||
        !PetSlot::IsOpen(idx)) {
        return;
    }
    const std::string pet = m_currentPet->GetPetID();
    if (pet.empty() || !PetRules::Owned(*save, pet)) {
        return;  // only an owned pet follows the hero
    }
    // The slot is written before the events go out, because listeners such as PetCard read the
    // save again when they hear them.
    save->Pet_Slot.Set(idx, pet);
    Bus::Send<Bus::OnPetEquip>();
    Bus::Send<Bus::UpdateRedDot>(std::string("Enhance.Pet"));
    ClosePanel();
}

}  // namespace Quarn::Lobby
