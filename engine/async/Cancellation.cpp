#include "engine/async/Cancellation.h"

#include <new>
#include <utility>

#include "engine/core/BlockPool.h"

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
namespace {

CancellationEntry* NewEntry(std::function<void()> callback, CancellationState& state) {
    void* block = BlockPool::Allocate(sizeof(CancellationEntry));
    auto* entry = new (block) CancellationEntry{};
    entry->callback = std::move(callback);
    entry->state = &state;
    return entry;
}

void DeleteEntry(CancellationEntry* entry) noexcept {
    entry->~CancellationEntry();
    BlockPool::Free(entry, sizeof(CancellationEntry));
}

}  // namespace

CancellationState::~CancellationState() {
    Orphan(std::exchange(first, nullptr));
    last = nullptr;
}

CancellationEntry& CancellationState::Add(std::function<void()> callback) {
    CancellationEntry* entry = NewEntry(std::move(callback), *this);
    entry->previous = last;
    if (last != nullptr) {
        last->next = entry;
    } else {
        first = entry;
    }
    last = entry;
    return *entry;
}

void CancellationState::Orphan(CancellationEntry* first) {
    for (CancellationEntry* entry = first; entry != nullptr; entry = entry->next) {
        if (entry->holder != nullptr) {
            entry->holder->entry_ = nullptr;
            entry->holder = nullptr;
        }
    }
    // The callbacks go one by one once no registration points at the entries: a destructor
    // they run may register or unregister on any token, this one's included.
    while (first != nullptr) {
        CancellationEntry* entry = std::exchange(first, first->next);
        const std::function<void()> doomed = std::move(entry->callback);
        DeleteEntry(entry);
    }
}

void CancellationState::Release(CancellationEntry& entry) {
    if (!entry.active) {
        return;  // fired already: Cancel lets it go when it is done
    }
    entry.active = false;
    // What it captured goes once the list is consistent again: its destructor may register or
    // unregister on this token, or drop the last handle on it.
    const std::function<void()> doomed = std::move(entry.callback);
    entry.callback = nullptr;
    if (firing) {
        return;  // Cancel walks the list: it frees the entry when it is done
    }
    (entry.previous != nullptr ? entry.previous->next : first) = entry.next;
    (entry.next != nullptr ? entry.next->previous : last) = entry.previous;
    DeleteEntry(&entry);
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
    return CancellationRegistration(&state_->Add(std::move(callback)));
}

CancellationSource::CancellationSource()
    : state_(std::allocate_shared<detail::CancellationState>(
          BlockAllocator<detail::CancellationState>())) {}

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
    // once) and nothing is unlinked from it, so the walk sees each entry once, in order; a
    // callback that removes one not yet run only marks it.
    state.firing = true;
    for (detail::CancellationEntry* entry = state.first; entry != nullptr; entry = entry->next) {
        if (entry->active) {
            entry->active = false;
            entry->callback();
        }
    }
    state.firing = false;
    // The callbacks go after the list is empty: one that unregisters from its destructor then
    // finds a consistent list.
    detail::CancellationEntry* fired = std::exchange(state.first, nullptr);
    state.last = nullptr;
    detail::CancellationState::Orphan(fired);
    state.links.clear();
}

bool CancellationSource::IsCancelled() const {
    return state_ && state_->cancelled.load(std::memory_order_acquire);
}

CancellationToken CancellationSource::Token() const {
    return CancellationToken(state_);
}

}  // namespace Engine
