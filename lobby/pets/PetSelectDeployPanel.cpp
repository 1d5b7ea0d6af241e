// PetSelectDeployPanel: chooses the pet that goes into a given empty slot.
#include "lobby/pets/PetSelectDeployPanel.h"

#include <any>
#include <string>

#include "engine/core/Log.h"
#include "framework/events/BusEvents.h"
#include "framework/save/GameSave.h"
#include "lobby/pets/PetLobby.h"
#include "lobby/pets/PetRules.h"

namespace Quarn::Lobby {

// Puts a chosen pet into the slot the panel was opened for. Open keeps the slot index and fills
// the card list, then an OpenEquipPet event brings the pet's id to OnEquipPet, which writes the
// save and closes the panel. The subscription lasts from OnStart to OnDestroy, not just while the
// panel is open.
void PetSelectDeployPanel::OnStart() {
    UIPanel::OnStart();
    subscriptions_.Add(Bus::Subscribe<Bus::OpenEquipPet>(this, &PetSelectDeployPanel::OnEquipPet));
}

void PetSelectDeployPanel::OnDestroy() {
    subscriptions_.Clear();
    UIPanel::OnDestroy();
}

void PetSelectDeployPanel::Open(int slotIdx) {
    OpenPanel();
    m_slotIdx = slotIdx;
    Setup();
}

void PetSelectDeployPanel::Setup() {
    if (!m_inited) {
        m_pets.Build(m_petGridContainer.Get(), m_petCardTemplate, true);
        m_inited = true;
        return;
    }
    m_pets.Update();
    SortPetList();
}

void PetSelectDeployPanel::OnEquipPet(Event::EventArgs& args) {
    const auto* id = args.empty() ? nullptr : std::any_cast<std::string>(&args[0]);
    Common::GameSave* save = PetLobby::Save();
    if (id == nullptr) {
        Engine::Log::Error("Invalid arguments.");
        return;
    }
    // The event can arrive while the panel is closed, when m_slotIdx is left from an earlier
    // opening.
    if (save == nullptr || !PetRules::Owned(*save, *id) || !IsOpen()) {
        return;
    }
    // Clearing the pet's old slot first keeps it out of two slots at once: moved from slot 0 to 2,
    // it leaves 0 empty.
    for (int slot = 0; slot < PetRules::kSlotCount; ++slot) {
        if (PetRules::SlotPet(*save, slot) == *id) {
            save->Pet_Slot.Set(slot, std::nullopt);
        }
    }
    save->Pet_Slot.Set(m_slotIdx, *id);
    ClosePanel();
    Bus::Send<Bus::OnPetEquip>();
    Bus::Send<Bus::UpdateRedDot>(std::string("Enhance.Pet"));
}

}  // namespace Quarn::Lobby
