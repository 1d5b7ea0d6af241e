/*
 * Hangs new objects into the tree a scene owns, setting parent, transform and activity before the
 * object is handed back, and searches that tree by name, depth first.
 */
#include "engine/core/Scene.h"

#include "engine/core/World.h"

namespace Engine {

Scene::Scene(World& world, std::string name, bool persistent)
    : world_(&world), name_(std::move(name)), persistent_(persistent) {}

Scene::~Scene() = default;

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    Scene& owner = parent != nullptr ? parent->GetScene() : *this;
    std::unique_ptr<SceneObject> object(new SceneObject(*world_, owner, std::move(name)));
    SceneObject& created = *object;
    if (parent != nullptr) {
        created.parent_ = parent;
        created.transform_.FollowParent(&parent->transform_);
        // The new object is switched on itself, so its state in the hierarchy is simply its
        // parent's.
        created.activeInHierarchy_ = parent->ActiveInHierarchy();
        parent->children_.Append(std::move(object));
        parent->TouchSubtree();
    } else {
        owner.roots_.Append(std::move(object));
    }
    return created;
}

std::vector<SceneObject*> Scene::RootObjects() const {
    return std::vector<SceneObject*>(roots_.begin(), roots_.end());
}

SceneObject* Scene::FindObject(std::string_view name, bool includeInactive) const {
    std::vector<const SceneObject*> stack;
    // Pushed last to first, so the first root is popped first; children are pushed the same way
    // below.
    for (size_t i = roots_.size(); i-- > 0;) {
        stack.push_back(roots_.At(i));
    }
    while (!stack.empty()) {
        const SceneObject* object = stack.back();
        stack.pop_back();
        // Descendants of an inactive object are inactive as well, so its whole subtree is dropped
        // here.
        if (!includeInactive && !object->ActiveInHierarchy()) {
            continue;
        }
        if (object->Name() == name) {
            return const_cast<SceneObject*>(object);
        }
        for (size_t i = object->ChildCount(); i-- > 0;) {
            stack.push_back(object->GetChild(i));
        }
    }
    return nullptr;
}

}  // namespace Engine
