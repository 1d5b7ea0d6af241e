// ObjectPoolRegistry: the named object pools of a world, made on first use.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/NamedObjectPool.h"

namespace Engine {

class World;

/// Hands out named pools ("EffectPool") on first use and keeps them until removed, the way an
/// object-pool library's pool manager does. Main thread only.
class ObjectPoolRegistry {
public:
    explicit ObjectPoolRegistry(World& world) : world_(world) {}

    /// The pool named name, created when missing.
    NamedObjectPool& Pool(const std::string& name);
    /// Whether a pool of that name exists.
    bool Contains(std::string_view name) const { return pools_.find(name) != pools_.end(); }
    /// Removes (and destroys, with its kept objects) the pool of that name.
    bool Remove(std::string_view name);

private:
    World& world_;
    std::map<std::string, std::unique_ptr<NamedObjectPool>, std::less<>> pools_;
};

}  // namespace Engine
