// Engine::SceneObject: a named node of the scene hierarchy that owns its components.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentList.h"
#include "engine/core/HookList.h"
#include "engine/core/Ref.h"
#include "engine/core/Trackable.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeCastCache.h"

namespace Engine {

class Scene;
class SceneObject;
class World;

namespace detail {
// Which hooks T overrides, in T itself or in any base between it and Component: &T::OnUpdate
// names the class that declares the hook last. A hook T hides from outside (or overloads, so
// that its address is ambiguous) counts as overridden.
template <class M>
constexpr bool kComponentHook =
    std::is_same_v<M, void (Component::*)()> || std::is_same_v<M, void (Component::*)(Collider&)>;
template <class T>
constexpr bool kKeepsUpdate = requires {
    requires kComponentHook<decltype(&T::OnUpdate)>;
};
template <class T>
constexpr bool kKeepsLateUpdate = requires {
    requires kComponentHook<decltype(&T::OnLateUpdate)>;
};
template <class T>
constexpr bool kKeepsFixedUpdate = requires {
    requires kComponentHook<decltype(&T::OnFixedUpdate)>;
};
template <class T>
constexpr bool kKeepsTriggerEnter = requires {
    requires kComponentHook<decltype(&T::OnTriggerEnter)>;
};
template <class T>
constexpr bool kKeepsTriggerStay = requires {
    requires kComponentHook<decltype(&T::OnTriggerStay)>;
};
template <class T>
constexpr bool kKeepsTriggerExit = requires {
    requires kComponentHook<decltype(&T::OnTriggerExit)>;
};
template <class T>
constexpr uint8_t HookMaskOf() {
    return static_cast<uint8_t>((kKeepsUpdate<T> ? 0 : kHookUpdate) |
                                (kKeepsLateUpdate<T> ? 0 : kHookLateUpdate) |
                                (kKeepsFixedUpdate<T> ? 0 : kHookFixedUpdate) |
                                (kKeepsTriggerEnter<T> ? 0 : kHookTriggerEnter) |
                                (kKeepsTriggerStay<T> ? 0 : kHookTriggerStay) |
                                (kKeepsTriggerExit<T> ? 0 : kHookTriggerExit));
}

/// The children of a scene object, or the roots of a scene, in order. Each object keeps its
/// slot, so taking one out is O(1): it leaves a hole, and holes are squeezed out (order kept)
/// before anything asks for positions or walks the list, or once they fill half the slots, so
/// that re-parenting costs amortised O(1) however many siblings there are. Like a vector, it
/// must not be changed while it is walked.
class ChildList {
public:
    /// Walks the live entries as SceneObject pointers.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = SceneObject*;
        using difference_type = std::ptrdiff_t;
        using pointer = SceneObject* const*;
        using reference = SceneObject*;

        Iterator(const std::unique_ptr<SceneObject>* at, const std::unique_ptr<SceneObject>* end)
            : at_(at), end_(end) {
            Skip();
        }
        SceneObject* operator*() const { return at_->get(); }
        Iterator& operator++() {
            ++at_;
            Skip();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

    private:
        void Skip() {
            while (at_ != end_ && *at_ == nullptr) {
                ++at_;
            }
        }
        const std::unique_ptr<SceneObject>* at_;
        const std::unique_ptr<SceneObject>* end_;
    };

    ChildList() = default;
    ChildList(const ChildList&) = delete;
    ChildList& operator=(const ChildList&) = delete;
    ~ChildList();

    /// Adds the object at the end.
    void Append(std::unique_ptr<SceneObject> object);
    /// Takes the object out, keeping the order of the rest; nullptr when it is not here.
    std::unique_ptr<SceneObject> Take(SceneObject& object);
    /// The object at a position, or nullptr when out of range.
    SceneObject* At(size_t index) const;
    /// The object's position, or -1 when it is not here.
    int IndexOf(const SceneObject& object) const;
    /// Moves the object to a position (< size()), shifting those between.
    void Move(SceneObject& object, size_t index);
    /// Destroys every object, last to first.
    void clear();
    size_t size() const { return items_.size() - holes_; }
    bool empty() const { return size() == 0; }
    Iterator begin() const;
    Iterator end() const;

private:
    void Compact() const;
    bool Holds(const SceneObject& object) const;

    // Squeezing holes out changes no observable order, so const readers may do it.
    mutable std::vector<std::unique_ptr<SceneObject>> items_;
    mutable size_t holes_ = 0;
};
}  // namespace detail

/// A node of a scene: a name, an active flag, a parent and children, a Transform, a layer and
/// a tag, and the components that give it behaviour. Created by Scene::CreateObject (or
/// World::CreateObject), owned by its parent or, at the root, by its scene; children and
/// components die with it.
///
/// Destroy() is deferred: the object keeps working until the end of the frame, when its
/// subtree exits (children first: OnDisable, then OnDestroy), its DestroyToken fires and every
/// Ref to it or its components reads null. Nothing is ever freed while the frame loop walks
/// it, so destroying from any hook is safe.
class SceneObject : public Trackable {
public:
    ~SceneObject() override;

    // --- identity -----------------------------------------------------------------------
    /// The object's name.
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// Layer 0..31 (physics masks, camera culling).
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    /// Free-form tag ("Player", "Enemy", ...).
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    /// Whether the tag equals the text.
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    // --- activity -----------------------------------------------------------------------
    /// Sets the object's own active flag; hooks of the affected subtree follow at once.
    void SetActive(bool active);
    /// The object's own active flag.
    bool ActiveSelf() const { return activeSelf_; }
    /// Whether the object and all its ancestors are active.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }

    // --- hierarchy ----------------------------------------------------------------------
    /// The parent, or nullptr at the root of its scene.
    SceneObject* Parent() const { return parent_; }
    /// Moves the object under parent (nullptr: to the root of its scene), keeping its world
    /// placement when keepWorld is set, else its local one. Refused (logged) when parent is
    /// the object itself or one of its descendants.
    void SetParent(SceneObject* parent, bool keepWorld = true);
    /// The children in order (a copy: safe to iterate while the hierarchy changes).
    std::vector<SceneObject*> Children() const;
    /// Number of children.
    size_t ChildCount() const { return children_.size(); }
    /// The child at index, or nullptr when out of range.
    SceneObject* GetChild(size_t index) const;
    /// The descendant at a path of names separated by '/' ("Panel/Title"), or nullptr.
    SceneObject* FindChild(std::string_view path) const;
    /// Position among its siblings (root objects: among the scene's roots).
    int SiblingIndex() const;
    /// Moves among its siblings; clamped to the valid range.
    void SetSiblingIndex(int index);
    /// Moves to the end of its siblings (drawn last, on top).
    void SetAsLastSibling();
    /// Moves to the front of its siblings.
    void SetAsFirstSibling();
    /// A count that changes whenever a component or a child joins or leaves this object or
    /// any of its descendants, or one of them is switched on or off or moves among its
    /// siblings, so that what keeps a list of a subtree's parts (or of its active parts in
    /// sibling order) can tell when to collect it again without walking it.
    uint64_t SubtreeRevision() const { return subtreeRevision_; }
    /// Whether ancestor is this object or one of its ancestors.
    bool IsChildOf(const SceneObject& ancestor) const;
    /// The object's placement.
    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    // --- components ---------------------------------------------------------------------
    /// Creates a component of type T on this object and returns it. Its OnCreate (and
    /// OnEnable) runs before this returns when the object is active in the hierarchy.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    /// The first component that is a T, or nullptr.
    template <class T>
    T* GetComponent() const;
    /// Every component that is a T, in the order they were added.
    template <class T>
    std::vector<T*> GetComponents() const;
    /// The first T on this object or its descendants (depth first); inactive objects are
    /// searched only when includeInactive is set.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    /// Every T on this object and its descendants (depth first).
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// The first T on this object or its ancestors.
    template <class T>
    T* GetComponentInParent() const;
    /// Every component in the order they were added.
    std::vector<Component*> AllComponents() const;
    /// How many components it has, and the one at a position (added order), for walks that
    /// must not allocate; nullptr when out of range.
    size_t ComponentCount() const { return components_.size(); }
    Component* ComponentAt(size_t index) const {
        return index < components_.size() ? components_[index].get() : nullptr;
    }
    /// The hooks (HookBits) that the types of its components override. It counts every
    /// component the object was given, so a component that has gone may still count, and a
    /// hook that a component here overrides is never missing.
    uint8_t ComponentHooks() const { return componentHooks_; }

    // --- life ---------------------------------------------------------------------------
    /// Destroys the object and its subtree at the end of the frame.
    void Destroy();
    /// Whether Destroy was asked for on it or an ancestor.
    bool IsDestroyed() const;
    /// A token that is cancelled when this object is destroyed.
    CancellationToken DestroyToken();
    /// Cancels every task owned by the components of this object and its descendants, at
    /// once: their waits end with OperationCancelled and their catch blocks and destructors
    /// run before this returns; tasks those start are cancelled too. The objects are not
    /// destroyed, and tasks started afterwards are owned and run as usual (a pooled object
    /// calls this when it is parked). Waits that use DestroyToken() directly are not stopped.
    void CancelOwnedTasks();
    /// The world it lives in.
    World& GetWorld() const { return *world_; }
    /// The scene it belongs to.
    Scene& GetScene() const { return *scene_; }
    /// Moves this root object into the persistent scene so it survives single scene loads.
    /// Only root objects can be kept; for a child this logs a warning and does nothing.
    void MarkDontDestroyOnLoad();
    /// Whether it lives in the persistent scene.
    bool IsDontDestroyOnLoad() const;

private:
    friend class Scene;
    friend class World;
    friend class Component;
    friend class Transform;
    friend class detail::ChildList;

    SceneObject(World& world, Scene& scene, std::string name);
    void AttachComponent(std::unique_ptr<Component> component, uint8_t hooks, uint32_t typeNumber);
    detail::ChildList& Siblings() const;
    void SetSceneRecursive(Scene& scene);
    void UpdateActivity();
    void TellParentChanged();
    // Counts a change of the parts below, on this object and every ancestor.
    void TouchSubtree();
    void ApplyActivity(bool active);
    void CollectSwitched(std::vector<Ref<Component>>& out, bool parentsFirst);
    void CollectPreorder(std::vector<SceneObject*>& out);
    void CollectPostorder(std::vector<SceneObject*>& out);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    World* world_;
    Scene* scene_;
    SceneObject* parent_ = nullptr;
    std::string name_;
    std::string tag_;
    int layer_ = 0;
    uint8_t componentHooks_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    bool dying_ = false;
    Transform transform_;
    detail::ComponentList components_;
    detail::ChildList children_;
    size_t siblingSlot_ = 0;  // where it sits in its ChildList, holes included
    uint64_t subtreeRevision_ = 0;
    std::unique_ptr<CancellationSource> destroySource_;
};

namespace detail {
/// The object that a Component under construction will be attached to.
SceneObject*& PendingOwner();

/// dynamic_cast<T*> of a component, remembered per dynamic type. Component lookups run in
/// every contact and targeting pass, and a failing dynamic_cast walks the whole class graph
/// comparing type names; the answer depends only on the component's most-derived type, where
/// the T part sits at a fixed distance from the Component part, so each type pays once. (That
/// holds for whole objects; components are only ever asked once fully made.) An answer is
/// kept by type_info and, for a component made by AddComponent (whose most-derived type is the
/// one it was made as), by that type's number too, which the next lookup reads straight from
/// an array.
template <class T>
[[gnu::noinline]] T* CastAndRemember(Component* component, TypeCastCache& known) {
    const std::type_info* type = &typeid(*component);
    const TypeCastCache::Answer* answer = known.Find(type);
    T* found = nullptr;
    if (answer != nullptr) {
        char* base = reinterpret_cast<char*>(component);
        found = answer->succeeds ? reinterpret_cast<T*>(base + answer->offset) : nullptr;
    } else {
        found = dynamic_cast<T*>(component);
        const char* at = reinterpret_cast<const char*>(found);
        const char* base = reinterpret_cast<const char*>(component);
        known.Insert({type, found != nullptr ? at - base : 0, found != nullptr});
        answer = known.Find(type);
    }
    if (answer != nullptr) {
        known.KeepNumbered(component->TypeNumber(), *answer);
    }
    return found;
}

template <class T>
T* CastComponent(Component* component) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return component;
    } else {
        // Per thread: worlds on other threads (tests) keep their own.
        thread_local constinit TypeCastCache known;
        if (component != nullptr) {
            if (const int32_t kept = known.Numbered(component->TypeNumber()); kept != 0) {
                char* base = reinterpret_cast<char*>(component);
                return TypeCastCache::KeptSucceeds(kept)
                           ? reinterpret_cast<T*>(base + TypeCastCache::KeptOffset(kept))
                           : nullptr;
            }
        }
        // The first meeting of a type is out of line, so that the remembered answer is a
        // short leaf path that needs no saved registers.
        return CastAndRemember<T>(component, known);
    }
}

static_assert(Component::kNoTypeNumber == TypeCastCache::kUnnumbered);

/// A new number for a component type (0, 1, 2, ... in the order types are first made).
uint32_t NextComponentTypeNumber();
/// The number of component type T, given on its first making.
template <class T>
uint32_t ComponentTypeNumber() {
    static const uint32_t number = NextComponentTypeNumber();
    return number;
}
}  // namespace detail

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    SceneObject* previous = std::exchange(detail::PendingOwner(), this);
    std::unique_ptr<T> created;
    try {
        created = std::make_unique<T>(std::forward<Args>(args)...);
    } catch (...) {
        detail::PendingOwner() = previous;
        throw;
    }
    detail::PendingOwner() = previous;
    T& result = *created;
    AttachComponent(std::move(created), detail::HookMaskOf<T>(), detail::ComponentTypeNumber<T>());
    return result;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& component : components_) {
        if (auto* found = detail::CastComponent<T>(component.get())) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& component : components_) {
        if (auto* found = detail::CastComponent<T>(component.get())) {
            out.push_back(found);
        }
    }
    return out;
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive,
                                    bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) {
        return;
    }
    for (const auto& component : components_) {
        if (auto* found = detail::CastComponent<T>(component.get())) {
            out.push_back(found);
            if (firstOnly) {
                return;
            }
        }
    }
    for (SceneObject* child : children_) {
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) {
            return;
        }
    }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* object = this; object != nullptr; object = object->parent_) {
        if (T* found = object->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

// Read many times a frame by game code: inline, here where SceneObject is complete.
inline Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}

inline World& Component::GetWorld() const {
    return owner_->GetWorld();
}

inline Scene& Component::GetScene() const {
    return owner_->GetScene();
}

}  // namespace Engine
