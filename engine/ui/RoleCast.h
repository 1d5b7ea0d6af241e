// Engine::RoleCast: a cached cross-cast from a component to an interface it may implement.
#pragma once

#include <cstddef>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Component.h"

namespace Engine {

/// HACK: layout and routing ask every component on every UI object "are you a layout source,
/// a controller, a handler?", and a failed dynamic_cast across our multiple-inheritance
/// classes costs a type-name comparison per base, which made a full layout of a 2,000-widget
/// screen cost over a millisecond. Without virtual inheritance (the engine uses none) the
/// offset from a Component to an interface is fixed per dynamic type, so it is found by
/// dynamic_cast once per type and then applied. Main thread only.
template <class Role>
Role* RoleCast(Component* component) {
    if (component == nullptr) {
        return nullptr;
    }
    static constexpr std::ptrdiff_t kNotARole = PTRDIFF_MIN;
    static std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
    const std::type_info* type = &typeid(*component);
    auto it = offsets.find(type);
    if (it == offsets.end()) {
        Role* role = dynamic_cast<Role*>(component);
        const std::ptrdiff_t offset =
            role == nullptr ? kNotARole
                            : reinterpret_cast<char*>(role) - reinterpret_cast<char*>(component);
        it = offsets.emplace(type, offset).first;
    }
    if (it->second == kNotARole) {
        return nullptr;
    }
    return reinterpret_cast<Role*>(reinterpret_cast<char*>(component) + it->second);
}

}  // namespace Engine
