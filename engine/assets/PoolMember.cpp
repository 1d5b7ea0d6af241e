// PoolMember: what a named pool keeps of one object it made, so that reuse walks nothing.
#include "engine/assets/PoolMember.h"

#include <exception>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Engine {
namespace {

void CollectPreorder(SceneObject& object, std::vector<Ref<SceneObject>>& objects,
                     std::vector<Ref<Component>>& components) {
    objects.emplace_back(object);
    for (Component* component : object.AllComponents()) {
        components.emplace_back(component);
    }
    for (SceneObject* child : object.Children()) {
        CollectPreorder(*child, objects, components);
    }
}

// The engine's rule for hooks: one that throws is logged and the rest go on.
void CallPoolHook(Component& component, void (Component::*hook)(), const char* hookName,
                  std::string_view poolName) {
    try {
        (component.*hook)();
    } catch (const std::exception& error) {
        Log::Error("Pool {}: {} of {} on '{}' threw: {}", poolName, hookName,
                   typeid(component).name(), component.GetSceneObject().Name(), error.what());
    } catch (...) {
        Log::Error("Pool {}: {} of {} on '{}' threw an unknown exception", poolName, hookName,
                   typeid(component).name(), component.GetSceneObject().Name());
    }
}

}  // namespace

PoolMember::PoolMember(SceneObject& made)
    : raw(&made),
      object(made),
      localPosition(made.GetTransform().LocalPosition()),
      localRotation(made.GetTransform().LocalRotation()),
      localScale(made.GetTransform().LocalScale()) {
    CollectPreorder(made, subtree, hooked);
}

void PoolMember::RestoreTransform() const {
    Transform& transform = object->GetTransform();
    transform.SetLocalPosition(localPosition);
    transform.SetLocalRotation(localRotation);
    transform.SetLocalScale(localScale);
}

void PoolMember::SendSpawn(std::string_view poolName) {
    const std::uint64_t thisLife = life;
    for (const Ref<Component>& entry : hooked) {
        if (state != State::Out || life != thisLife) {
            return;  // a hook gave the object back: the rest must not start a life that ended
        }
        if (Component* component = entry.Get()) {
            CallPoolHook(*component, &Component::OnSpawn, "OnSpawn", poolName);
        }
    }
}

void PoolMember::SendDespawn(std::string_view poolName) {
    for (auto it = hooked.rbegin(); it != hooked.rend(); ++it) {
        if (Component* component = it->Get()) {
            CallPoolHook(*component, &Component::OnDespawn, "OnDespawn", poolName);
        }
    }
}

}  // namespace Engine
