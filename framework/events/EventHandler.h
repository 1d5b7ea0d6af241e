// EventHandler: one bus handler, a (target, method) pair with value identity.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "engine/core/Trackable.h"
#include "framework/events/EventArgs.h"
#include "framework/singletons/ShortTypeName.h"

namespace Quarn::Event {

/// Raised when a handler's target (a component or scene object) was destroyed while its
/// subscription was kept; it reaches the sender of the dispatch like any handler error.
class DestroyedTargetError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// A handler of a bus event: a target object and one of its methods taking the argument array,
/// or a free function. Two handlers are equal when target and method are the same, so a handler
/// built anew from the same object and method compares equal to the one registered earlier. The
/// handler does not own its target: the target's subscription must go before it dies. A target that
/// is a component or scene object is checked before each call: once destroyed, calling the handler
/// throws DestroyedTargetError instead of touching freed memory.
class EventHandler {
public:
    /// A handler calling target->method(args).
    template <typename T>
    static EventHandler Of(T* target, void (T::*method)(EventArgs&)) {
        EventHandler handler;
        handler.target_ = target;
        handler.type_ = typeid(T);
        static_assert(sizeof(method) <= sizeof(MethodBytes), "member pointer wider than expected");
        std::memcpy(handler.method_.data(), &method, sizeof(method));
        if constexpr (std::is_base_of_v<Engine::Trackable, T>) {
            std::shared_ptr<Engine::LifeFlag> life =
                static_cast<const Engine::Trackable*>(target)->Life();
            handler.call_ = [target, method, life](EventArgs& args) {
                if (!life->alive) {
                    throw DestroyedTargetError(std::string("event handler of a destroyed ") +
                                               Framework::ShortTypeName(typeid(T)) + " was called");
                }
                (target->*method)(args);
            };
        } else {
            handler.call_ = [target, method](EventArgs& args) { (target->*method)(args); };
        }
        return handler;
    }

    /// A handler calling a free (or static) function.
    static EventHandler Of(void (*function)(EventArgs&)) {
        EventHandler handler;
        handler.type_ = typeid(void (*)(EventArgs&));
        std::memcpy(handler.method_.data(), &function, sizeof(function));
        handler.call_ = function;
        return handler;
    }

    /// Calls the handler; whatever it throws reaches the caller.
    void operator()(EventArgs& args) const { call_(args); }

    /// The object the handler calls into (null for a free function).
    const void* Target() const { return target_; }

    /// Same target and same method.
    friend bool operator==(const EventHandler& a, const EventHandler& b) {
        return a.target_ == b.target_ && a.type_ == b.type_ && a.method_ == b.method_;
    }

private:
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;

    EventHandler() = default;

    const void* target_ = nullptr;
    std::type_index type_ = typeid(void);
    MethodBytes method_{};
    std::function<void(EventArgs&)> call_;
};

}  // namespace Quarn::Event
