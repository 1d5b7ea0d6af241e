// PetSlot: one of the three deploy slots, locked until the draw level opens it.
#include "lobby/pets/PetSlot.h"

#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/events/BusEvents.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "lobby/pets/PetCard.h"
#include "lobby/pets/PetLobby.h"
#include "lobby/pets/PetRules.h"

namespace Quarn::Lobby {

// Shows one deploy slot and sends its taps on. Setup and OnClicked both read the save afresh and
// use the same tests: IsOpen compares the draw level with UnlockLevel, then the slot's pet is
// looked up in the catalogue. What a tap does therefore follows the current save, even if Setup
// has not run since it changed.
int PetSlot::UnlockLevel(int slot) {
    const Game::PetConfig* config = PetLobby::Config();
    if (config == nullptr || slot < 0 ||
        slot >= static_cast<int>(config->PetSlotUnlockLevel.size())) {
        // Used as an unreachable level, so a slot without an entry, or without a catalogue, stays
        // locked.
        return std::numeric_limits<int>::max();
    }
    return config->PetSlotUnlockLevel[static_cast<std::size_t>(slot)];
}

bool PetSlot::IsOpen(int slot) {
    const Common::GameSave* save = PetLobby::Save();
    return save != nullptr && save->Pet_GachaLevel.Value() >= UnlockLevel(slot);
}

void PetSlot::Setup() {
    const Common::GameSave* save = PetLobby::Save();
    if (save == nullptr) {
        return;
    }
    auto active = [](auto& ref, bool on) {
        if (ref) {
            ref->GetSceneObject().SetActive(on);
        }
    };
    auto activeObject = [](Engine::Ref<Engine::SceneObject>& ref, bool on) {
        if (ref) {
            ref->SetActive(on);
        }
    };
    if (IsOpen(m_petSlotIdx)) {
        activeObject(m_Lock, false);
        const std::string pet = PetRules::SlotPet(*save, m_petSlotIdx);
        // An id that the catalogue does not know counts as empty, so the slot offers the hint and
        // not a card without data. OnClicked repeats this test, and such a slot can be filled
        // again.
        const bool empty = pet.empty() || PetLobby::Pet(pet) == nullptr;
        active(m_PetCard, !empty);
        activeObject(m_UnequipHint, empty);
        activeObject(m_Reddot, empty);
        if (!empty && m_PetCard) {
            m_PetCard->Setup(pet, true);
        }
        return;
    }
    // Both branches set each part on or off, because Setup may run again on a slot that showed
    // another state before.
    activeObject(m_Lock, true);
    if (m_LockText) {
        m_LockText->SetText(PetLobby::Fill(Localization::QuarnLocalization::Get("Pet_SlotLock"),
                                           {UnlockLevel(m_petSlotIdx)}));
    }
    active(m_PetCard, false);
    activeObject(m_UnequipHint, false);
    activeObject(m_Reddot, false);
}

void PetSlot::OnClicked() {
    const Common::GameSave* save = PetLobby::Save();
    if (save == nullptr || !IsOpen(m_petSlotIdx)) {
        return;
    }
    const std::string pet = PetRules::SlotPet(*save, m_petSlotIdx);
    if (pet.empty() || PetLobby::Pet(pet) == nullptr) {
        // An empty slot sends its index, so that the chooser knows where to put the pet; an
        // occupied one sends the pet's id.
        Bus::Send<Bus::OpenPetSelectDeployPanel>(m_petSlotIdx);
        return;
    }
    Bus::Send<Bus::OpenPetDetailPanel>(pet);
}

}  // namespace Quarn::Lobby
