// RunItemLooks: the slot the run fills.
#include "framework/config/RunItemLooks.h"

namespace Quarn::Item {

namespace {

// The function-local static is built on first use, so the slot is valid even when Provide runs
// during another file's static initialisation.
RunItemLooks& Slot() {
    static RunItemLooks looks;
    return looks;
}

}  // namespace

void RunItemLooks::Provide(const RunItemLooks& looks) {
    Slot() = looks;
}

const RunItemLooks& RunItemLooks::Provided() {
    return Slot();
}

const Game::ScrollData* RunItemLooks::FindScroll(const Game::ScrollContainer* scrolls,
                                                 std::string_view name) {
    // Both checks come before the call: findScroll takes a reference, so a null catalogue cannot
    // be passed on.
    if (scrolls == nullptr || Slot().findScroll == nullptr) {
        return nullptr;
    }
    return Slot().findScroll(*scrolls, name);
}

const Common::IItemData* RunItemLooks::FindPet(const Game::PetConfig* pets, std::string_view id) {
    if (pets == nullptr || Slot().findPet == nullptr) {
        return nullptr;
    }
    return Slot().findPet(*pets, id);
}

}  // namespace Quarn::Item
