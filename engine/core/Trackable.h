// Engine::Trackable: the base of everything a Ref<T> may point at.
#pragma once

#include <memory>

namespace Engine {

/// The shared flag a Ref<T> checks: true while the object lives.
struct LifeFlag {
    bool alive = true;
};

namespace detail {
/// A new live flag. Flags are made and let go with every object and component, so their blocks
/// are recycled (see Trackable.cpp).
std::shared_ptr<LifeFlag> NewLifeFlag();
}  // namespace detail

/// Base of objects that can die while others still hold handles to them (scene objects,
/// components). It owns a small shared flag that turns false when the object is destroyed, so
/// Ref<T> handles and event subscriptions can tell a dead object from a live one without ever
/// touching freed memory. Not copyable: identity is the point.
class Trackable {
public:
    Trackable() : life_(detail::NewLifeFlag()) {}
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() { life_->alive = false; }

    /// The flag that Ref<T> handles share; false once this object is destroyed.
    const std::shared_ptr<LifeFlag>& Life() const { return life_; }

protected:
    /// Turns every handle to this object null ahead of its deletion.
    void MarkDead() { life_->alive = false; }

private:
    std::shared_ptr<LifeFlag> life_;
};

}  // namespace Engine
