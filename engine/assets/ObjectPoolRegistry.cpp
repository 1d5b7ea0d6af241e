// ObjectPoolRegistry: the named object pools of a world, made on first use.
#include "engine/assets/ObjectPoolRegistry.h"

namespace Engine {

NamedObjectPool& ObjectPoolRegistry::Pool(const std::string& name) {
    auto& pool = pools_[name];
    if (!pool) {
        pool = std::make_unique<NamedObjectPool>(world_, name);
    }
    return *pool;
}

bool ObjectPoolRegistry::Remove(std::string_view name) {
    const auto found = pools_.find(name);
    if (found == pools_.end()) {
        return false;
    }
    pools_.erase(found);
    return true;
}

}  // namespace Engine
