// Engine::WorldSystems: the one slot per system type that a World keeps for its systems.
#include "engine/core/WorldSystems.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace Engine {

size_t WorldSystems::IndexOfType(const std::type_info& type) {
    // Worlds on other threads (tests) meet their types at the same time.
    static std::mutex guard;
    static std::unordered_map<std::type_index, size_t> indices;
    const std::lock_guard<std::mutex> lock(guard);
    return indices.try_emplace(std::type_index(type), indices.size()).first->second;
}

SceneObject& WorldSystems::CreateHost(std::string name) {
    return world_.GetSceneManager().PersistentScene().CreateObject(std::move(name));
}

}  // namespace Engine
