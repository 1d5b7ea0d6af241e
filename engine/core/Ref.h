// Engine::Ref<T>: a weak handle to a scene object or component that reads null once it dies.
#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Trackable.h"

namespace Engine {

/// A weak handle to a Trackable (a SceneObject, a Component, or anything derived from them).
/// Hold other objects through a Ref instead of a raw pointer: once the object has been
/// destroyed (at the end of the frame in which Destroy was asked for) Get() gives nullptr and
/// the handle converts to false, so it can never dangle. Copying is cheap (one shared count).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// A handle to the object, or an empty one for nullptr.
    Ref(T* object) : ptr_(object) {
        if (object != nullptr) {
            life_ = static_cast<const Trackable*>(object)->Life();
        }
    }
    /// A handle to the object.
    Ref(T& object) : Ref(&object) {}
    /// Converts a handle of a derived type.
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The object, or nullptr when it has been destroyed or the handle is empty.
    T* Get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    /// Whether the object is alive.
    explicit operator bool() const { return Get() != nullptr; }
    /// The object; the handle must be alive.
    T* operator->() const {
        T* object = Get();
        assert(object != nullptr && "Ref used after its object was destroyed");
        return object;
    }
    /// The object; the handle must be alive.
    T& operator*() const { return *operator->(); }
    /// Empties the handle.
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }
    /// Whether the handle was ever set to an object (even one that is now dead).
    bool WasSet() const { return life_ != nullptr; }

    /// Equal when both point at the same live object or both are null.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeFlag> life_;
};

}  // namespace Engine
