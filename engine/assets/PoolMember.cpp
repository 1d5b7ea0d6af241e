// PoolMember: what a named pool keeps of one object it made, so that reuse walks nothing.
#include "engine/assets/PoolMember.h"

#include <exception>
#include <typeinfo>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Engine {
namespace {

// The roots of the objects pools made on this thread, which their own pools look after.
std::unordered_set<const SceneObject*>& PooledRoots() {
    thread_local std::unordered_set<const SceneObject*> roots;
    return roots;
}

// What CollectPreorder will gather, so that its lists take their room at once.
void CountPreorder(const SceneObject& object, size_t& objects, size_t& components) {
    ++objects;
    components += object.ComponentCount();
    for (size_t k = 0; k < object.ChildCount(); ++k) {
        const SceneObject* child = object.GetChild(k);
        if (child != nullptr && PooledRoots().count(child) == 0) {
            CountPreorder(*child, objects, components);
        }
    }
}

void CollectPreorder(SceneObject& object, std::vector<Ref<SceneObject>>& objects,
                     std::vector<Ref<Component>>& components) {
    objects.emplace_back(object);
    for (size_t k = 0; k < object.ComponentCount(); ++k) {
        components.emplace_back(object.ComponentAt(k));
    }
    for (size_t k = 0; k < object.ChildCount(); ++k) {
        SceneObject* child = object.GetChild(k);
        if (child != nullptr && PooledRoots().count(child) == 0) {
            CollectPreorder(*child, objects, components);
        }
    }
}

void CollectAfresh(SceneObject& root, std::vector<Ref<SceneObject>>& objects,
                   std::vector<Ref<Component>>& components) {
    size_t objectCount = 0;
    size_t componentCount = 0;
    CountPreorder(root, objectCount, componentCount);
    objects.clear();
    components.clear();
    objects.reserve(objectCount);
    components.reserve(componentCount);
    CollectPreorder(root, objects, components);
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
    PooledRoots().insert(raw);
    CollectAfresh(made, subtree, hooked);
    revision = made.SubtreeRevision();
}

PoolMember::~PoolMember() {
    PooledRoots().erase(raw);
}

void PoolMember::Refresh() {
    SceneObject* root = object.Get();
    if (root == nullptr || root->SubtreeRevision() == revision) {
        return;
    }
    CollectAfresh(*root, subtree, hooked);
    revision = root->SubtreeRevision();
}

void PoolMember::RestoreTransform() const {
    Transform& transform = object->GetTransform();
    transform.SetLocalPosition(localPosition);
    transform.SetLocalRotation(localRotation);
    transform.SetLocalScale(localScale);
}

void PoolMember::SendSpawn(std::string_view poolName) {
    Refresh();
    const std::uint64_t thisLife = life;
    // By index: a hook that gives the object back collects the lists again.
    for (size_t k = 0; k < hooked.size(); ++k) {
        if (state != State::Out || life != thisLife) {
            return;  // a hook gave the object back: the rest must not start a life that ended
        }
        if (Component* component = hooked[k].Get()) {
            CallPoolHook(*component, &Component::OnSpawn, "OnSpawn", poolName);
        }
    }
}

void PoolMember::SendDespawn(std::string_view poolName) {
    Refresh();
    for (auto it = hooked.rbegin(); it != hooked.rend(); ++it) {
        if (Component* component = it->Get()) {
            CallPoolHook(*component, &Component::OnDespawn, "OnDespawn", poolName);
        }
    }
}

}  // namespace Engine
