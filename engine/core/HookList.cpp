/*
 * Keeps component pointers in one vector, while each component stores its index for this slot, so
 * adding and removing need no search. A negative index means absent.
 */
#include "engine/core/HookList.h"

#include "engine/core/Component.h"

namespace Engine {

void HookList::Add(Component& component) {
    int32_t& index = component.listIndex_[slot_];
    if (index >= 0) {
        return;
    }
    index = static_cast<int32_t>(items_.size());
    items_.push_back(&component);
}

void HookList::Remove(Component& component) {
    int32_t& index = component.listIndex_[slot_];
    if (index < 0) {
        return;
    }
    // Erasing would shift later entries, making their stored indices wrong and upsetting a running
    // walk.
    items_[static_cast<size_t>(index)] = nullptr;
    index = -1;
    ++holes_;
}

void HookList::Compact() {
    size_t write = 0;
    for (size_t read = 0; read < items_.size(); ++read) {
        if (Component* component = items_[read]) {
            component->listIndex_[slot_] = static_cast<int32_t>(write);
            items_[write++] = component;
        }
    }
    items_.resize(write);
    holes_ = 0;
}

}  // namespace Engine
