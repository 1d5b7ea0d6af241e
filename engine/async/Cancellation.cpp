#include "engine/async/Cancellation.h"

#include <algorithm>
#include <utility>

namespace Engine {

CancellationRegistration::CancellationRegistration(detail::CancellationEntry* entry) noexcept
    : entry_(entry), registered_(true) {
    entry_->holder = this;
}

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : entry_(std::exchange(other.entry_, nullptr)),
      registered_(std::exchange(other.registered_, false)) {
    if (entry_ != nullptr) {
        entry_->holder = this;
    }
}

CancellationRegistration& CancellationRegistration::operator=(
    CancellationRegistration&& other) noexcept {
    if (this != &other) {
        Unregister();
        entry_ = std::exchange(other.entry_, nullptr);
        registered_ = std::exchange(other.registered_, false);
        if (entry_ != nullptr) {
            entry_->holder = this;
        }
    }
    return *this;
}

CancellationRegistration::~CancellationRegistration() {
    Unregister();
}

void CancellationRegistration::Unregister() {
    registered_ = false;
    detail::CancellationEntry* entry = std::exchange(entry_, nullptr);
    if (entry == nullptr) {
        return;
    }
    entry->holder = nullptr;
    entry->state->Release(*entry);
}

namespace detail {

CancellationState::~CancellationState() {
    Orphan(entries);
}

void CancellationState::Orphan(const std::vector<std::unique_ptr<CancellationEntry>>& list) {
    for (const auto& entry : list) {
        if (entry->holder != nullptr) {
            entry->holder->entry_ = nullptr;
            entry->holder = nullptr;
        }
    }
}

void CancellationState::Release(CancellationEntry& entry) {
    if (!entry.active) {
        return;  // fired already: Cancel lets it go when it is done
    }
    entry.active = false;
    // What it captured goes once the list is consistent again: its destructor may register or
    // unregister on this token.
    const std::function<void()> doomed = std::move(entry.callback);
    entry.callback = nullptr;
    if (firing) {
        ++removed;
    } else if (entries.back().get() == &entry) {
        // The common case, a wait that ends before the next one on its token begins: the last
        // entry leaves without a walk over the others.
        spare.push_back(std::move(entries.back()));
        entries.pop_back();
    } else if (++removed * 2 > entries.size()) {
        Compact();
    }
}

void CancellationState::Compact() {
    // Removed entries are kept for the next registrations: a wait in a loop registers and
    // unregisters on the same token again and again.
    size_t kept = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i]->active) {
            spare.push_back(std::move(entries[i]));
        } else if (kept++ != i) {
            entries[kept - 1] = std::move(entries[i]);
        }
    }
    entries.resize(kept);
    removed = 0;
}

}  // namespace detail

bool CancellationToken::IsCancelled() const {
    return state_ && state_->cancelled.load(std::memory_order_acquire);
}

void CancellationToken::ThrowIfCancelled() const {
    if (IsCancelled()) {
        throw OperationCancelled();
    }
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!state_) {
        return {};
    }
    if (IsCancelled()) {
        callback();
        return {};
    }
    detail::CancellationState& state = *state_;
    if (state.entries.size() == state.entries.capacity() && state.removed > 0) {
        state.Compact();  // reclaim removed entries before paying for a bigger list
    }
    if (state.spare.empty()) {
        state.entries.push_back(std::make_unique<detail::CancellationEntry>(
            detail::CancellationEntry{std::move(callback), &state, nullptr, true}));
    } else {
        state.entries.push_back(std::move(state.spare.back()));
        state.spare.pop_back();
        detail::CancellationEntry& entry = *state.entries.back();
        entry.callback = std::move(callback);
        entry.active = true;
    }
    return CancellationRegistration(state.entries.back().get());
}

CancellationSource::CancellationSource() : state_(std::make_shared<detail::CancellationState>()) {}

CancellationSource CancellationSource::Linked(std::initializer_list<CancellationToken> tokens) {
    CancellationSource source;
    std::weak_ptr<detail::CancellationState> weak = source.state_;
    bool cancelledAlready = false;
    for (const CancellationToken& token : tokens) {
        if (token.IsCancelled()) {
            cancelledAlready = true;
            continue;
        }
        if (!token.CanBeCancelled()) {
            continue;
        }
        source.state_->links.push_back(token.Register([weak] {
            if (auto state = weak.lock()) {
                CancellationSource owner;
                owner.state_ = state;
                owner.Cancel();
            }
        }));
    }
    if (cancelledAlready) {
        source.Cancel();
    }
    return source;
}

void CancellationSource::Cancel() {
    if (!state_ || state_->cancelled.exchange(true, std::memory_order_acq_rel)) {
        return;
    }
    // Keep the state alive while its callbacks run: one of them may drop the last source.
    const auto keep = state_;
    detail::CancellationState& state = *keep;
    // From here on nothing is added to the list (a registration on a cancelled token runs at
    // once) and nothing is erased from it, so a walk by index sees each entry once, in order;
    // a callback that removes one not yet run only marks it.
    state.firing = true;
    for (size_t i = 0; i < state.entries.size(); ++i) {
        detail::CancellationEntry& entry = *state.entries[i];
        if (entry.active) {
            entry.active = false;
            entry.callback();
        }
    }
    state.firing = false;
    // The callbacks go after the list is empty: one that unregisters from its destructor then
    // finds a consistent list.
    std::vector<std::unique_ptr<detail::CancellationEntry>> fired = std::move(state.entries);
    state.entries.clear();
    state.removed = 0;
    detail::CancellationState::Orphan(fired);
    fired.clear();
    state.spare.clear();  // a cancelled token takes no more registrations
    state.links.clear();
}

bool CancellationSource::IsCancelled() const {
    return state_ && state_->cancelled.load(std::memory_order_acquire);
}

CancellationToken CancellationSource::Token() const {
    return CancellationToken(state_);
}

}  // namespace Engine
