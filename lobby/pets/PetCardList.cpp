// PetCardList: a grid of pet cards, one per catalogued pet, in the pet screen's order.
#include "lobby/pets/PetCardList.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "framework/save/GameSave.h"
#include "framework/widgets/TransformExtensions.h"
#include "lobby/pets/PetCard.h"
#include "lobby/pets/PetLobby.h"
#include "lobby/pets/PetRules.h"

namespace Quarn::Lobby {

// Builds the grid once and afterwards only updates it from the save. Build clears the container,
// creates and binds a card for every catalogue row, then sorts; Update changes visibility and
// contents but not the order, so a caller that needs a new order must also call Sort. Without a
// save none of the three does anything.
void PetCardList::Build(Engine::SceneObject* container, const CardTemplate& make, bool selecting) {
    const Game::PetConfig* config = PetLobby::Config();
    const Common::GameSave* save = PetLobby::Save();
    if (container == nullptr || !make || config == nullptr || save == nullptr) {
        return;
    }
    Extensions::TransformExtensions::DestroyAllChildren(container->GetTransform());
    cards.clear();
    for (const Game::PetConfig::PetData& pet : config->PetDatas) {
        PetCard& card = make(*container);
        card.Setup(pet, true);
        if (selecting) {
            card.SetSelectingMode();
        }
        // Hidden pets get a card too, so that Update can reveal them later without building
        // anything.
        card.GetSceneObject().SetActive(!PetRules::Hidden(*save, pet));
        cards.emplace_back(&card);
    }
    Sort();
}

void PetCardList::Update() {
    const Common::GameSave* save = PetLobby::Save();
    if (save == nullptr) {
        return;
    }
    for (auto& ref : cards) {
        PetCard* card = ref.Get();
        if (card == nullptr || card->GetPetConfig() == nullptr) {
            continue;
        }
        const bool hidden = PetRules::Hidden(*save, *card->GetPetConfig());
        card->GetSceneObject().SetActive(!hidden);
        if (!hidden) {
            // Hidden cards are skipped; they are refreshed by the Update that shows them.
            card->UpdateInfo();
        }
    }
}

void PetCardList::Sort() {
    const Common::GameSave* save = PetLobby::Save();
    if (save == nullptr) {
        return;
    }
    // Dead and unbound cards go first, because the comparison below dereferences both cards and
    // their pet rows.
    std::erase_if(cards, [](const Engine::Ref<PetCard>& card) {
        return !card || card->GetPetConfig() == nullptr;
    });
    std::stable_sort(cards.begin(), cards.end(), [save](const auto& a, const auto& b) {
        return PetRules::SortsBefore(*save, *a->GetPetConfig(), *b->GetPetConfig());
    });
    // Moving each card to the end in turn leaves the siblings in list order: after A, B, C the
    // last three children are A, B, C.
    for (auto& card : cards) {
        card->GetSceneObject().SetAsLastSibling();
    }
}

}  // namespace Quarn::Lobby
