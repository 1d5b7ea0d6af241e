#include "engine/core/SceneObject.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace Engine {

SceneObject::SceneObject(World& world, Scene& scene, std::string name)
    : world_(&world), scene_(&scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
    // Children first, then components, last to first: the reverse of how they were made.
    while (!children_.empty()) {
        children_.pop_back();
    }
    while (!components_.empty()) {
        components_.pop_back();
    }
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warning("SceneObject '{}': layer {} is outside 0..31; clamped", name_, layer);
        layer = std::clamp(layer, 0, 31);
    }
    layer_ = layer;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    UpdateActivity();
}

void SceneObject::UpdateActivity() {
    const bool parentActive = parent_ == nullptr || parent_->activeInHierarchy_;
    const bool nowActive = activeSelf_ && parentActive;
    if (nowActive == activeInHierarchy_) {
        return;
    }
    // Flags first, parents before children, so every hook sees the final state of the subtree.
    std::vector<SceneObject*> preorder;
    CollectPreorder(preorder);
    std::unordered_set<SceneObject*> changedSet;
    for (SceneObject* object : preorder) {
        const bool want = object->activeSelf_ &&
                          (object == this ? parentActive : object->parent_->activeInHierarchy_);
        if (object->activeInHierarchy_ != want) {
            object->activeInHierarchy_ = want;
            changedSet.insert(object);
        }
    }
    // Hooks: entering runs parents first, exiting runs children first.
    std::vector<SceneObject*> order;
    if (nowActive) {
        order = std::move(preorder);
    } else {
        CollectPostorder(order);
    }
    std::vector<SceneObject*> changed;
    for (SceneObject* object : order) {
        if (changedSet.count(object) != 0) {
            changed.push_back(object);
        }
    }
    std::vector<Ref<Component>> components;
    for (SceneObject* object : changed) {
        for (const auto& component : object->components_) {
            components.emplace_back(component.get());
        }
    }
    for (const Ref<Component>& ref : components) {
        if (Component* component = ref.Get()) {
            world_->RefreshComponent(*component);
        }
    }
}

void SceneObject::CollectPreorder(std::vector<SceneObject*>& out) {
    out.push_back(this);
    for (const auto& child : children_) {
        child->CollectPreorder(out);
    }
}

void SceneObject::CollectPostorder(std::vector<SceneObject*>& out) {
    for (const auto& child : children_) {
        child->CollectPostorder(out);
    }
    out.push_back(this);
}

std::vector<std::unique_ptr<SceneObject>>& SceneObject::SiblingList() const {
    return parent_ != nullptr ? parent_->children_ : scene_->roots_;
}

void SceneObject::SetSceneRecursive(Scene& scene) {
    scene_ = &scene;
    for (const auto& child : children_) {
        child->SetSceneRecursive(scene);
    }
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_) {
        return;
    }
    if (parent != nullptr && parent->IsChildOf(*this)) {
        Log::Error("SceneObject '{}': cannot be parented under itself or its descendant '{}'",
                   name_, parent->name_);
        return;
    }
    if (parent != nullptr && parent->world_ != world_) {
        Log::Error("SceneObject '{}': cannot be parented under an object of another world", name_);
        return;
    }
    const glm::vec3 position = transform_.Position();
    const glm::quat rotation = transform_.Rotation();
    const glm::vec3 scale = transform_.LossyScale();

    auto& from = SiblingList();
    auto it = std::find_if(from.begin(), from.end(), [this](const std::unique_ptr<SceneObject>& p) {
        return p.get() == this;
    });
    std::unique_ptr<SceneObject> self = std::move(*it);
    from.erase(it);

    parent_ = parent;
    if (parent != nullptr) {
        if (parent->scene_ != scene_) {
            SetSceneRecursive(*parent->scene_);
        }
        parent->children_.push_back(std::move(self));
    } else {
        scene_->roots_.push_back(std::move(self));
    }

    if (keepWorld) {
        transform_.SetPosition(position);
        transform_.SetRotation(rotation);
        const glm::vec3 parentScale =
            parent != nullptr ? parent->transform_.LossyScale() : glm::vec3(1.0f);
        glm::vec3 local;
        for (int i = 0; i < 3; ++i) {
            local[i] = parentScale[i] != 0.0f ? scale[i] / parentScale[i] : scale[i];
        }
        transform_.SetLocalScale(local);
    }

    // Moving under an inactive parent (or out of one) changes activity like SetActive does.
    UpdateActivity();
}

std::vector<SceneObject*> SceneObject::Children() const {
    std::vector<SceneObject*> out;
    out.reserve(children_.size());
    for (const auto& child : children_) {
        out.push_back(child.get());
    }
    return out;
}

SceneObject* SceneObject::GetChild(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty() && current != nullptr) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& child : current->children_) {
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current == this ? nullptr : current);
}

int SceneObject::SiblingIndex() const {
    const auto& list = SiblingList();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void SceneObject::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    const int current = SiblingIndex();
    if (current < 0) {
        return;
    }
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (index == current) {
        return;
    }
    std::unique_ptr<SceneObject> self = std::move(list[static_cast<size_t>(current)]);
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, std::move(self));
}

void SceneObject::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(SiblingList().size()) - 1);
}

void SceneObject::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* object = this; object != nullptr; object = object->parent_) {
        if (object == &ancestor) {
            return true;
        }
    }
    return false;
}

std::vector<Component*> SceneObject::AllComponents() const {
    std::vector<Component*> out;
    out.reserve(components_.size());
    for (const auto& component : components_) {
        out.push_back(component.get());
    }
    return out;
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component, uint8_t hooks) {
    Component& added = *component;
    added.owner_ = this;
    added.hooks_ = hooks;
    components_.push_back(std::move(component));
    if (dying_) {
        return;
    }
    world_->RefreshComponent(added);
}

void SceneObject::Destroy() {
    if (destroyRequested_) {
        return;
    }
    destroyRequested_ = true;
    world_->RequestDestroy(*this);
}

bool SceneObject::IsDestroyed() const {
    for (const SceneObject* object = this; object != nullptr; object = object->parent_) {
        if (object->destroyRequested_ || object->dying_) {
            return true;
        }
    }
    return false;
}

CancellationToken SceneObject::DestroyToken() {
    if (!destroySource_) {
        destroySource_ = std::make_unique<CancellationSource>();
        if (dying_) {
            destroySource_->Cancel();
        }
    }
    return destroySource_->Token();
}

void SceneObject::CancelOwnedTasks() {
    world_->CancelOwnedTasks(*this);
}

void SceneObject::MarkDontDestroyOnLoad() {
    if (parent_ != nullptr) {
        Log::Warning("SceneObject '{}': only root objects can be kept across scene loads", name_);
        return;
    }
    Scene& persistent = world_->GetSceneManager().PersistentScene();
    if (scene_ == &persistent) {
        return;
    }
    auto& from = scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](const std::unique_ptr<SceneObject>& p) {
        return p.get() == this;
    });
    std::unique_ptr<SceneObject> self = std::move(*it);
    from.erase(it);
    SetSceneRecursive(persistent);
    persistent.roots_.push_back(std::move(self));
}

bool SceneObject::IsDontDestroyOnLoad() const {
    return scene_->IsPersistent();
}

}  // namespace Engine
