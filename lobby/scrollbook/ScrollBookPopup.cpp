// ScrollBookPopup: the tap pop-ups of the scroll book's slots and items.
#include "lobby/scrollbook/ScrollBookPopup.h"

#include "engine/ui/UiSystem.h"
#include "engine/ui/input/Input.h"

namespace Quarn::Lobby {

bool ScrollBookPopup::ShouldClose(Engine::World& world) const {
    if (isJustOpen || !isOpen) {
        return false;
    }
    const Engine::UiSystem* ui = Engine::UiSystem::For(world);
    return ui != nullptr && ui->GetInput().GetPointerUp();
}

}  // namespace Quarn::Lobby
