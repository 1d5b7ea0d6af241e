// GlobalSingleton: single-instance manager that creates itself on first use and survives loads.
#pragma once

#include <stdexcept>

#include "framework/singletons/BaseMonoSingleton.h"
#include "framework/singletons/ShortTypeName.h"

namespace Quarn::Framework {

/// Base of the app-wide managers. Instance finds the manager like BaseMonoSingleton and, when
/// there is none, creates a root object named after the class ("TimeManager") with a T on it.
/// A manager at the root of its scene is kept across scene loads; one nested under another
/// object lives and dies with its parent. Managers with authored fields must come from the
/// start scene, because a created one has none of them.
///
/// Code that runs at destruction asks IsExist() before using a global manager, so that no
/// manager is created anew while the app shuts down.
template <class T>
class GlobalSingleton : public BaseMonoSingleton<T> {
public:
    /// The registered or found instance, else a newly created one; never null. Throws
    /// std::logic_error when no world is set (SingletonWorld), since there is nowhere to create.
    static T* Instance() {
        if (T* existing = BaseMonoSingleton<T>::Instance()) {
            return existing;
        }
        Engine::World* world = SingletonWorld::Get();
        if (world == nullptr) {
            throw std::logic_error("GlobalSingleton: no running world to create " +
                                   ShortTypeName(typeid(T)) + " in");
        }
        Engine::SceneObject& object = world->CreateObject(ShortTypeName(typeid(T)));
        T& created = object.AddComponent<T>();
        BaseMonoSingleton<T>::m_instance = &created;
        return &created;
    }

    /// The base hook, then marks a root object to survive scene loads (also a duplicate that
    /// the base hook has just scheduled for destruction; that destruction still happens).
    void OnCreate() override {
        BaseMonoSingleton<T>::OnCreate();
        Engine::SceneObject& object = this->GetSceneObject();
        if (object.Parent() == nullptr) {
            object.MarkDontDestroyOnLoad();
        }
    }

protected:
    GlobalSingleton() = default;
};

}  // namespace Quarn::Framework
