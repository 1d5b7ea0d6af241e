// SingletonWorld: the pointer to the running world, and its scoped setter.
#include "framework/singletons/SingletonWorld.h"

namespace Quarn::Framework {

Engine::World* SingletonWorld::world_ = nullptr;

void SingletonWorld::Set(Engine::World* world) {
    world_ = world;
}

Engine::World* SingletonWorld::Get() {
    return world_;
}

SingletonWorld::Scope::Scope(Engine::World& world) : previous_(world_) {
    world_ = &world;
}

SingletonWorld::Scope::~Scope() {
    world_ = previous_;
}

}  // namespace Quarn::Framework
