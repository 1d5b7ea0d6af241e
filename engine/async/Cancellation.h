// Engine::CancellationSource / CancellationToken: cooperative cancellation of waits and tasks.
#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace Engine {

/// Thrown at the wait of a task whose token was cancelled (or whose world shut down). A task
/// that ends with it counts as cancelled: it is never logged as an unobserved failure.
class OperationCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "operation cancelled"; }
};

namespace detail {
struct CancellationState;
struct CancellationEntry;
}  // namespace detail

/// A callback made of a plain function and the two pointers it is called with. Registering
/// one builds and lets go of no callable: the hook the scheduler takes on a token for every
/// wait.
struct CancellationCall {
    void (*run)(void* first, void* second) = nullptr;
    void* first = nullptr;
    void* second = nullptr;
};

/// Keeps a callback registered on a token; the destructor (or Unregister) guarantees the
/// callback will not be called afterwards. Move-only. Registering and unregistering cost O(1)
/// however many callbacks the token holds: the registration points at its entry, and the entry
/// back at the registration that holds it (a move updates it).
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(CancellationRegistration&& other) noexcept;
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    ~CancellationRegistration();

    /// Removes the callback now.
    void Unregister();
    /// Whether a callback was registered through this object and not unregistered since (it
    /// stays true after the token fired, until Unregister).
    bool Active() const { return registered_; }

private:
    friend class CancellationToken;
    friend struct detail::CancellationState;
    explicit CancellationRegistration(detail::CancellationEntry* entry) noexcept;

    // Null once the token let the entry go (it fired, or its last source and token died).
    detail::CancellationEntry* entry_ = nullptr;
    bool registered_ = false;
};

/// The observing side of cancellation: it can be asked whether cancellation was requested and
/// can run a callback when it is, but it cannot cancel. A default token is never cancelled.
/// Cheap to copy. Callbacks run on the thread that calls Cancel (the main thread).
class CancellationToken {
public:
    /// A token that is never cancelled.
    CancellationToken() = default;
    /// Same as the default token, for readability at call sites.
    static CancellationToken None() { return {}; }

    /// Whether cancellation has been requested.
    bool IsCancelled() const;
    /// Whether this token can ever be cancelled (it has a source).
    bool CanBeCancelled() const { return state_ != nullptr; }
    /// Throws OperationCancelled when cancellation has been requested.
    void ThrowIfCancelled() const;
    /// Runs the callback once cancellation is requested, at once when it already was. The
    /// callback stays registered while the returned registration lives.
    [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;
    /// The same for a plain call (its run must not be null).
    [[nodiscard]] CancellationRegistration Register(CancellationCall call) const;

    bool operator==(const CancellationToken&) const = default;

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state)
        : state_(std::move(state)) {}
    std::shared_ptr<detail::CancellationState> state_;
};

/// The cancelling side: the owner of an operation keeps the source and hands out its Token().
/// Cancel() marks every token cancelled and runs their callbacks once, in registration order.
/// Move-only; destroying a source does not cancel its tokens.
class CancellationSource {
public:
    /// A fresh, uncancelled source.
    CancellationSource();
    CancellationSource(CancellationSource&&) noexcept = default;
    CancellationSource& operator=(CancellationSource&&) noexcept = default;
    CancellationSource(const CancellationSource&) = delete;
    CancellationSource& operator=(const CancellationSource&) = delete;

    /// A source that is also cancelled as soon as any of the given tokens is.
    static CancellationSource Linked(std::initializer_list<CancellationToken> tokens);

    /// Requests cancellation; later calls do nothing.
    void Cancel();
    /// Whether Cancel was called (or a linked token fired).
    bool IsCancelled() const;
    /// A token observing this source.
    CancellationToken Token() const;

private:
    std::shared_ptr<detail::CancellationState> state_;
};

namespace detail {

/// One registered callback, owned by its token's state: a plain call when its run is set,
/// else the callable.
struct CancellationEntry {
    CancellationCall call;
    std::function<void()> callback;
    CancellationState* state = nullptr;
    CancellationRegistration* holder = nullptr;  // null once unregistered
    bool active = true;                          // false once removed or fired
};

struct CancellationState {
    CancellationState() = default;
    CancellationState(const CancellationState&) = delete;
    CancellationState& operator=(const CancellationState&) = delete;
    /// Lets the registrations still holding entries know that they are gone.
    ~CancellationState();

    /// A fresh active entry at the end of the list, holding no callback yet.
    CancellationEntry& AddEntry();
    /// Takes a removed entry off the list; its callback goes after the list is consistent.
    void Release(CancellationEntry& entry);
    /// Takes an entry that holds nothing any more off the list (or marks it, while firing).
    void Unlink(CancellationEntry& entry);
    /// Runs a fired entry's callback.
    static void Run(CancellationEntry& entry) {
        if (entry.call.run != nullptr) {
            entry.call.run(entry.call.first, entry.call.second);
        } else {
            entry.callback();
        }
    }
    /// Drops removed entries, keeping the order of the rest.
    void Compact();
    /// Tells the registrations holding these entries that the entries are going away.
    static void Orphan(const std::vector<std::unique_ptr<CancellationEntry>>& list);

    std::atomic<bool> cancelled{false};
    bool firing = false;  // Cancel walks entries: nothing may be erased from it
    // In registration order; removed entries stay until they are half of the list.
    std::vector<std::unique_ptr<CancellationEntry>> entries;
    size_t removed = 0;
    // Removed entries, for reuse by the next registrations (none holds them).
    std::vector<std::unique_ptr<CancellationEntry>> spare;
    // Registrations on the tokens a linked source follows; released with this state.
    std::vector<CancellationRegistration> links;
};

}  // namespace detail
}  // namespace Engine
