// PetCardList: a grid of pet cards, one per catalogued pet, in the pet screen's order.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"

namespace Engine {
class SceneObject;
}

namespace Quarn::Lobby {

class PetCard;

/// The cards of the pet screen and of the slot's pet choice: built once from the catalogue,
/// later only shown, hidden (a pet that must be owned before it is listed), refreshed and
/// reordered.
class PetCardList {
public:
    using CardTemplate = std::function<PetCard&(Engine::SceneObject& parent)>;

    /// Empties the container and makes a card per pet in catalogue order; selecting marks the
    /// cards of the slot's pet choice.
    void Build(Engine::SceneObject* container, const CardTemplate& make, bool selecting);
    /// Shows the listed cards, refreshed, and hides the others.
    void Update();
    /// Orders the cards (deployed by slot, owned, rarer, id) and moves each to the end of its
    /// parent in that order, so the grid shows it.
    void Sort();

    std::vector<Engine::Ref<PetCard>> cards;
};

}  // namespace Quarn::Lobby
