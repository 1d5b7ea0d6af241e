// Engine::Event<Args...>: a multicast callback list with (target, method) handler identity.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Trackable.h"

namespace Engine {

/// Identifies a handler added as a plain callable, for removing it later; 0 is "none".
using EventToken = std::uint64_t;

/// A multicast event. Handlers are either (target, member function) pairs or plain callables.
/// A pair is identified by its target and method, so `Remove(this, &Me::OnHit)` removes what
/// `Add(this, &Me::OnHit)` added; when the same pair was added several times, the last one
/// added goes first. A callable is identified by the token `Add` returned.
///
/// Invoke runs over a snapshot of the handler list taken when it starts: handlers added or
/// removed by a handler take effect from the next Invoke. A target that derives from Trackable
/// (components, scene objects) is held weakly: once destroyed it is skipped, never called.
/// Main thread only; adding and removing copy the list, invoking does not allocate.
template <class... Args>
class Event {
public:
    /// Adds target->method as a handler. The method may take its arguments by value or by
    /// reference and may return anything (the result is dropped).
    template <class Target, class Method>
    requires std::is_member_function_pointer_v<Method>
    void Add(Target* target, Method method) {
        Handler handler = MakeKeyed(target, method);
        handler.call = [target, method](Args... args) {
            std::invoke(method, target, static_cast<Args&&>(args)...);
        };
        if constexpr (std::is_base_of_v<Trackable, Target>) {
            handler.life = static_cast<const Trackable*>(target)->Life();
        }
        Mutate([&](std::vector<Handler>& list) { list.push_back(std::move(handler)); });
    }

    /// Removes the last added (target, method) pair equal to this one; false when none matched.
    template <class Target, class Method>
    requires std::is_member_function_pointer_v<Method>
    bool Remove(Target* target, Method method) {
        const Handler key = MakeKeyed(target, method);
        const auto* list = handlers_.get();
        if (list == nullptr) {
            return false;
        }
        for (size_t i = list->size(); i-- > 0;) {
            const Handler& h = (*list)[i];
            if (h.token == 0 && h.target == key.target && h.method == key.method) {
                Mutate([i](std::vector<Handler>& l) { l.erase(l.begin() + std::ptrdiff_t(i)); });
                return true;
            }
        }
        return false;
    }

    /// Whether the (target, method) pair is currently a handler.
    template <class Target, class Method>
    requires std::is_member_function_pointer_v<Method>
    bool Contains(Target* target, Method method) const {
        const Handler key = MakeKeyed(target, method);
        if (!handlers_) {
            return false;
        }
        for (const Handler& h : *handlers_) {
            if (h.token == 0 && h.target == key.target && h.method == key.method) {
                return true;
            }
        }
        return false;
    }

    /// Adds a callable; keep the token to remove it.
    EventToken Add(std::function<void(Args...)> callback) {
        Handler handler;
        handler.token = ++nextToken_;
        handler.call = std::move(callback);
        const EventToken token = handler.token;
        Mutate([&](std::vector<Handler>& list) { list.push_back(std::move(handler)); });
        return token;
    }

    /// Removes the callable with this token; false when it is not (or no longer) a handler.
    bool Remove(EventToken token) {
        if (token == 0 || !handlers_) {
            return false;
        }
        const auto& list = *handlers_;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].token == token) {
                Mutate([i](std::vector<Handler>& l) { l.erase(l.begin() + std::ptrdiff_t(i)); });
                return true;
            }
        }
        return false;
    }

    /// Calls every handler of the current list in the order they were added.
    void Invoke(Args... args) const {
        const std::shared_ptr<const std::vector<Handler>> snapshot = handlers_;
        if (!snapshot) {
            return;
        }
        for (const Handler& handler : *snapshot) {
            if (handler.life && !handler.life->alive) {
                continue;
            }
            handler.call(args...);
        }
    }
    /// Same as Invoke.
    void operator()(Args... args) const { Invoke(args...); }

    /// Removes every handler.
    void Clear() { handlers_.reset(); }
    /// How many handlers are registered (dead targets included until removed).
    size_t Count() const { return handlers_ ? handlers_->size() : 0; }
    /// Whether there is no handler.
    bool Empty() const { return Count() == 0; }

private:
    using MethodKey = std::array<unsigned char, 16>;

    struct Handler {
        const void* target = nullptr;
        MethodKey method{};
        EventToken token = 0;
        std::shared_ptr<LifeFlag> life;
        std::function<void(Args...)> call;
    };

    template <class Target, class Method>
    static Handler MakeKeyed(Target* target, Method method) {
        static_assert(sizeof(Method) <= sizeof(MethodKey), "member pointer larger than expected");
        Handler handler;
        handler.target = static_cast<const void*>(target);
        std::memcpy(handler.method.data(), &method, sizeof(Method));
        return handler;
    }

    template <class F>
    void Mutate(F&& change) {
        auto next = handlers_ ? std::make_shared<std::vector<Handler>>(*handlers_)
                              : std::make_shared<std::vector<Handler>>();
        change(*next);
        if (next->empty()) {
            handlers_.reset();
        } else {
            handlers_ = std::move(next);
        }
    }

    std::shared_ptr<const std::vector<Handler>> handlers_;
    EventToken nextToken_ = 0;
};

}  // namespace Engine
