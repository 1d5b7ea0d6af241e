// BaseMonoSingleton: single-instance component base that finds its instance, never creates it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "framework/singletons/SingletonWorld.h"

namespace Quarn::Framework {

/// Base of a manager component of which at most one instance is live: `class M : public
/// BaseMonoSingleton<M>`. Instance gives the registered instance, or the first active M in the
/// loaded scenes of the running world (SingletonWorld), or null; it never creates one.
///
/// The creation hook registers the component; a second instance created while a live one is
/// registered destroys its whole scene object (at the end of the frame). A subclass that
/// extends OnCreate calls the base hook first; it gets no sign of being the duplicate, so its
/// own work also runs on one about to be destroyed. The slot holds a weak handle: an instance
/// whose object has been destroyed counts as absent. Main thread only.
template <class T>
class BaseMonoSingleton : public Engine::Component {
public:
    /// The registered live instance, else the first active one in the loaded scenes (which is
    /// then registered), else null.
    static T* Instance() {
        if (T* live = m_instance.Get()) {
            return live;
        }
        Engine::World* world = SingletonWorld::Get();
        T* found = world != nullptr ? world->FindFirstActive<T>() : nullptr;
        m_instance = found;
        return found;
    }

    /// Whether a live instance is registered; searches nothing and creates nothing.
    static bool IsExist() { return m_instance.Get() != nullptr; }

    /// Registers this object's T, or destroys this object when another live T is registered.
    void OnCreate() override {
        T* own = GetSceneObject().template GetComponent<T>();
        T* registered = m_instance.Get();
        if (registered != nullptr && registered != own) {
            GetSceneObject().Destroy();
            return;
        }
        m_instance = own;
    }

protected:
    BaseMonoSingleton() = default;

    /// The registered instance of T (weak).
    static inline Engine::Ref<T> m_instance;
};

}  // namespace Quarn::Framework
