// FuncList: an ordered list of float-returning handlers whose results are summed.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/values/InvalidOperationError.h"

namespace Quarn::Game {

/// The extension point of the damage formulas: scrolls register a (target, method) handler
/// when they take effect and unregister it when they are removed, and `Sum` adds up what every
/// handler returns for one evaluation. Two handlers are equal when they call the same method
/// on the same target; the same handler may be registered more than once and then counts once
/// per registration.
///
/// A handler must not change the list it is being summed from: such a change makes `Sum`
/// throw Framework::InvalidOperationError when it moves to the next handler, as iterating a
/// changed list would give a sum of no particular set of handlers. A handler's own exception
/// leaves `Sum` at once. Main thread only.
template <class... Args>
class FuncList {
public:
    /// Appends target->method; a null target or method is ignored.
    template <class Target, class Method>
    requires std::is_member_function_pointer_v<Method>
    void Register(Target* target, Method method) {
        if (target == nullptr || method == nullptr) {
            return;
        }
        Handler handler = Key(target, method);
        handler.call = &Call<Target, Method>;
        _handlers.push_back(std::move(handler));
        ++version_;
    }

    /// Removes the first registered handler equal to target->method; nothing when none is.
    template <class Target, class Method>
    requires std::is_member_function_pointer_v<Method>
    void Unregister(Target* target, Method method) {
        if (target == nullptr || method == nullptr) {
            return;
        }
        const Handler key = Key(target, method);
        for (auto it = _handlers.begin(); it != _handlers.end(); ++it) {
            if (it->target == key.target && it->method == key.method) {
                _handlers.erase(it);
                ++version_;
                return;
            }
        }
    }

    /// Empties the list.
    void UnregisterAll() {
        _handlers.clear();
        ++version_;
    }

    /// 0 plus every handler's result, in registration order, added in 32-bit float.
    float Sum(Args... args) const {
        float sum = 0.0f;
        const std::size_t version = version_;
        for (std::size_t i = 0; i < _handlers.size(); ++i) {
            // Copied: a handler that changes the list must not pull its own entry from under it.
            const Handler handler = _handlers[i];
            sum += handler.call(handler.target, handler.method, args...);
            if (version != version_) {
                throw Framework::InvalidOperationError(
                    "FuncList: the handler list was changed while it was summed");
            }
        }
        return sum;
    }

    /// The number of registrations.
    std::size_t Count() const { return _handlers.size(); }

private:
    using MethodKey = std::array<unsigned char, 16>;
    // Plain values (a summed evaluation copies one without allocating): the method is kept
    // in its bytes and called back through the function made for its type.
    struct Handler {
        const void* target = nullptr;
        MethodKey method{};
        float (*call)(const void* target, const MethodKey& method, Args... args) = nullptr;
    };

    template <class Target, class Method>
    static float Call(const void* target, const MethodKey& key, Args... args) {
        Method method;
        std::memcpy(&method, key.data(), sizeof(Method));
        return std::invoke(method, static_cast<Target*>(const_cast<void*>(target)), args...);
    }

    template <class Target, class Method>
    static Handler Key(Target* target, Method method) {
        static_assert(sizeof(Method) <= sizeof(MethodKey), "member pointer larger than expected");
        Handler handler;
        handler.target = static_cast<const void*>(target);
        std::memcpy(handler.method.data(), &method, sizeof(Method));
        return handler;
    }

    std::vector<Handler> _handlers;
    std::size_t version_ = 0;
};

}  // namespace Quarn::Game
