// PetSelectDeployPanel: chooses the pet that goes into a given empty slot.
#pragma once

#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/panels/UIPanel.h"
#include "lobby/pets/PetCardList.h"

namespace Quarn::Lobby {

/// Lists the pets as the pet screen does; a tap on an owned pet moves it into the slot (out of
/// the slot it was in) and closes the panel; a pet not owned ignores the tap.
class PetSelectDeployPanel : public UI::UIPanel {
public:
    Engine::Ref<Engine::SceneObject> m_petGridContainer;
    PetCardList::CardTemplate m_petCardTemplate;
    PetCardList m_pets;
    int m_slotIdx = 0;
    bool m_inited = false;

    void Open(int slotIdx);
    void Setup();
    void SortPetList() { m_pets.Sort(); }
    void OnEquipPet(Event::EventArgs& args);

    void OnStart() override;
    void OnDestroy() override;

private:
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Lobby
