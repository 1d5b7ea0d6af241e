// Engine::HookList: the components that take one per-frame hook, in registration order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class Component;

/// Which hooks a component type overrides: the frame loop only visits those for the per-frame
/// hooks, and the physics world only calls those for the trigger hooks.
enum HookBits : uint8_t {
    kHookUpdate = 1,
    kHookLateUpdate = 2,
    kHookFixedUpdate = 4,
    kHookTriggerEnter = 8,
    kHookTriggerStay = 16,
    kHookTriggerExit = 32,
};

/// A flat list of the live components that take one per-frame hook (update, late update or
/// fixed update). Removing leaves a hole (O(1)); a walk skips holes and squeezes them out
/// first once they fill a quarter of the slots, so a steady trickle of removals costs no
/// full pass each frame. Components may be enabled, disabled or destroyed while the list is
/// being walked: the walk skips the removed and does not visit the ones added during it.
/// Part of the frame loop.
class HookList {
public:
    /// slot: 0 update, 1 late update, 2 fixed update (the component's index field to use).
    explicit HookList(int slot) : slot_(slot) {}

    /// Appends the component (no-op when already present).
    void Add(Component& component);
    /// Removes the component (no-op when absent).
    void Remove(Component& component);
    /// Calls visit(component) for each component present when the walk began.
    template <class Visit>
    void ForEach(Visit&& visit) {
        if (walking_ == 0 && holes_ * 4 > items_.size()) {
            Compact();
        }
        ++walking_;
        const size_t count = items_.size();
        for (size_t i = 0; i < count; ++i) {
            if (Component* component = items_[i]) {
                visit(*component);
            }
        }
        --walking_;
    }
    /// How many components are present.
    size_t Size() const { return items_.size() - holes_; }

private:
    void Compact();

    std::vector<Component*> items_;
    size_t holes_ = 0;
    int walking_ = 0;
    int slot_;
};

}  // namespace Engine
