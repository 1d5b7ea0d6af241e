// Engine::Component: the base of every behaviour attached to a scene object.
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/async/Cancellation.h"
#include "engine/async/TaskOwner.h"
#include "engine/core/Trackable.h"

namespace Engine {

class Collider;  // defined by the physics layer
class Scene;
class SceneObject;
class Transform;
class World;

/// A behaviour attached to one SceneObject, created with SceneObject::AddComponent<T>() and
/// owned by it. The engine calls the hooks below; override the ones you need.
///
/// Lifecycle, in order:
/// - OnCreate: once, inside AddComponent when the object is active in the hierarchy, else when
///   the object first becomes active. GetSceneObject() already works in the constructor.
/// - OnEnable: each time the component becomes enabled on an active object (right after
///   OnCreate the first time). Activating a subtree enters parents before children.
/// - OnStart: once, before the component's first OnUpdate/OnFixedUpdate/OnLateUpdate, at the
///   start of the next frame (or before the update step of the current one). Within one batch
///   children start before their parents.
/// - OnFixedUpdate (each fixed step), OnUpdate (each frame), OnLateUpdate (after the task
///   resumptions of each frame): only while active and enabled.
/// - OnDisable: each time it stops being active and enabled; deactivating a subtree exits
///   children before parents.
/// - OnDestroy: once, at the end of the frame in which its object (or itself) was destroyed,
///   children before parents; only when OnCreate ran. Then DestroyToken() fires, the tasks
///   it owns are cancelled and unwind (catch blocks run while it still lives), and every
///   Ref to it reads null.
/// - OnSpawn: each time an object pool hands the object out (the first time too), after it has
///   been placed and activated; reset what one life of the object leaves behind here.
/// - OnDespawn: each time the object goes back to its pool, before it is deactivated.
/// - OnParentChanged: on every component of an object and its descendants, each time
///   SceneObject::SetParent gave the object another parent (after the move and its activity
///   change); for what caches something found up the hierarchy.
///
/// Tasks: a member coroutine of a component is owned by it (see TaskOwner), and so is every
/// task started while such a task runs. Each of their waits ends with OperationCancelled when
/// the component or its object is destroyed (or SceneObject::CancelOwnedTasks is called), so a
/// member coroutine never resumes into a destroyed component and needs no Ref to itself.
/// DestroyToken() stays for waits outside owned tasks.
/// A hook that throws is logged and the frame goes on. Hooks are public only so that the
/// engine can see which ones a type overrides (it skips the others at no cost); call them
/// through the engine, never directly.
class Component : public Trackable, public TaskOwner {
public:
    Component();
    ~Component() override;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnSpawn() {}
    virtual void OnDespawn() {}
    virtual void OnParentChanged() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    /// The object this component is attached to.
    SceneObject& GetSceneObject() const { return *owner_; }
    /// The object's transform.
    inline Transform& GetTransform() const;
    /// The world the object lives in.
    inline World& GetWorld() const;
    /// The scene the object belongs to.
    inline Scene& GetScene() const;
    /// Whether the component itself is enabled (regardless of its object).
    bool Enabled() const { return enabled_; }
    /// Enables or disables the component (OnEnable/OnDisable follow when its object is active).
    void SetEnabled(bool enabled);
    /// Whether it is enabled and its object is active in the hierarchy (and created).
    bool IsActiveAndEnabled() const { return live_; }
    /// Whether OnStart has run.
    bool HasStarted() const { return started_; }
    /// Which hooks its type overrides (HookBits), so that what calls a hook on many
    /// components can pass over the ones that would do nothing.
    uint8_t HookMask() const { return hooks_; }
    /// A number of its type among the component types made so far (kNoTypeNumber before it
    /// is attached), by which component lookups remember their answers in a plain array.
    static constexpr uint32_t kNoTypeNumber = UINT32_MAX;
    uint32_t TypeNumber() const { return typeNumber_; }
    /// A token that is cancelled when the object is destroyed.
    CancellationToken DestroyToken() const;
    /// Removes this component at the end of the frame (its object stays).
    void Destroy();
    /// Whether Destroy was asked for on this component or its object.
    bool IsDestroyed() const;

    /// The first component of type T on the same object, or nullptr.
    template <class T>
    T* GetComponent() const;

private:
    friend class SceneObject;
    friend class World;
    friend class HookList;

    SceneObject* owner_;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyRequested_ = false;
    bool dying_ = false;
    uint8_t hooks_ = 0;
    int32_t listIndex_[3] = {-1, -1, -1};
    uint32_t typeNumber_ = kNoTypeNumber;
};

}  // namespace Engine

#include "engine/core/SceneObject.h"
