// Engine::WorldSystems: the one slot per system type that a World keeps for its systems.
#include "engine/core/WorldSystems.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace Engine {

SceneObject& WorldSystems::CreateHost(std::string name) {
    return world_.GetSceneManager().PersistentScene().CreateObject(std::move(name));
}

}  // namespace Engine
