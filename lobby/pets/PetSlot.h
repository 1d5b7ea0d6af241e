// PetSlot: one of the three deploy slots, locked until the draw level opens it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class SceneObject;
class Text;
}  // namespace Engine

namespace Quarn::Lobby {

class PetCard;

/// Shows its slot: the lock with the draw level that opens it, the hint of an empty slot, or
/// the card of the pet deployed there. A tap on an empty open slot asks for a pet to put in it;
/// on an occupied one it opens that pet's detail; a locked slot ignores taps.
class PetSlot : public Engine::Component {
public:
    int m_petSlotIdx = 0;
    Engine::Ref<Engine::SceneObject> m_Lock;
    Engine::Ref<Engine::Text> m_LockText;
    Engine::Ref<Engine::SceneObject> m_UnequipHint;
    Engine::Ref<PetCard> m_PetCard;
    Engine::Ref<Engine::SceneObject> m_Reddot;

    void Setup();
    void OnClicked();

    /// The draw level that opens the slot (an unlisted slot never opens).
    static int UnlockLevel(int slot);
    /// Whether the save's draw level has opened the slot.
    static bool IsOpen(int slot);
};

}  // namespace Quarn::Lobby
