#include "engine/async/Cancellation.h"

#include <algorithm>
#include <utility>

namespace Engine {

CancellationRegistration::CancellationRegistration(std::shared_ptr<detail::CancellationState> state,
                                                   uint64_t id)
    : state_(state), id_(id) {}

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}

CancellationRegistration& CancellationRegistration::operator=(
    CancellationRegistration&& other) noexcept {
    if (this != &other) {
        Unregister();
        state_ = std::move(other.state_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

CancellationRegistration::~CancellationRegistration() {
    Unregister();
}

void CancellationRegistration::Unregister() {
    if (id_ == 0) {
        return;
    }
    if (auto state = state_.lock()) {
        auto& entries = state->entries;
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if ((*it)->id == id_) {
                (*it)->active = false;
                entries.erase(it);
                break;
            }
        }
    }
    state_.reset();
    id_ = 0;
}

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
    const uint64_t id = state_->nextId++;
    state_->entries.push_back(std::make_shared<detail::CancellationState::Entry>(
        detail::CancellationState::Entry{id, std::move(callback), true}));
    return CancellationRegistration(state_, id);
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
    auto keep = state_;
    const auto snapshot = keep->entries;
    for (const auto& entry : snapshot) {
        if (entry->active) {
            entry->active = false;
            entry->callback();
        }
    }
    keep->entries.clear();
    keep->links.clear();
}

bool CancellationSource::IsCancelled() const {
    return state_ && state_->cancelled.load(std::memory_order_acquire);
}

CancellationToken CancellationSource::Token() const {
    return CancellationToken(state_);
}

}  // namespace Engine
