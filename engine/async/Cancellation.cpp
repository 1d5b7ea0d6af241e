#include "engine/async/Cancellation.h"

#include <algorithm>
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

CancellationEntry& CancellationState::AddEntry() {
    if (entries.size() == entries.capacity() && removed > 0) {
        Compact();  // reclaim removed entries before paying for a bigger list
    }
    if (spare.empty()) {
        entries.push_back(std::make_unique<CancellationEntry>());
        entries.back()->state = this;
    } else {
        entries.push_back(std::move(spare.back()));
        spare.pop_back();
        entries.back()->active = true;
    }
    CancellationEntry& entry = *entries.back();
    // A spare entry may have held a plain call: a callable registered in it must not run it.
    entry.call = {};
    return entry;
}

void CancellationState::Release(CancellationEntry& entry) {
    if (!entry.active) {
        return;  // fired already: Cancel lets it go when it is done
    }
    entry.active = false;
    if (!entry.callback) {
        Unlink(entry);  // a plain call: nothing captured to let go
        return;
    }
    // What it captured goes once the list is consistent again: its destructor may register or
    // unregister on this token.
    const std::function<void()> doomed = std::move(entry.callback);
    entry.callback = nullptr;
    Unlink(entry);
}

void CancellationState::Unlink(CancellationEntry& entry) {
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
    detail::CancellationEntry& entry = state_->AddEntry();
    entry.callback = std::move(callback);
    return CancellationRegistration(&entry);
}

CancellationRegistration CancellationToken::Register(CancellationCall call) const {
    if (!state_) {
        return {};
    }
    if (IsCancelled()) {
        call.run(call.first, call.second);
        return {};
    }
    detail::CancellationEntry& entry = state_->AddEntry();
    entry.call = call;
    return CancellationRegistration(&entry);
}

namespace {

// States let go by their last source and token, kept with their lists' room and a few spare
// entries for the next source of the thread: an object's lifetime or a component's tasks take
// a fresh source each time, which then costs no allocation.
constexpr size_t kKeptStates = 256;
constexpr size_t kKeptSpareEntries = 4;
constexpr size_t kKeptListRoom = 64;  // a token that once held many callbacks gives its room back

struct SpareStates {
    std::vector<detail::CancellationState*> states;
    SpareStates() = default;
    SpareStates(const SpareStates&) = delete;
    SpareStates& operator=(const SpareStates&) = delete;
    ~SpareStates();
};

// Trivial, so it can still be read after the thread's spares are gone.
constinit thread_local bool spareStatesGone = false;

SpareStates& Spares() {
    thread_local SpareStates spares;
    return spares;
}

SpareStates::~SpareStates() {
    spareStatesGone = true;
    for (detail::CancellationState* state : states) {
        delete state;
    }
}

// What the state's destructor would do, leaving it as a new one: the registrations still
// holding entries learn they are gone, the callbacks go one by one (after the list is
// consistent), and so do the registrations on the tokens a linked source followed.
void RecycleState(detail::CancellationState* state) noexcept {
    if (spareStatesGone || Spares().states.size() >= kKeptStates) {
        delete state;
        return;
    }
    std::vector<std::unique_ptr<detail::CancellationEntry>> left = std::move(state->entries);
    state->entries.clear();
    detail::CancellationState::Orphan(left);
    for (std::unique_ptr<detail::CancellationEntry>& entry : left) {
        entry->callback = nullptr;
        entry->active = false;
        if (state->spare.size() < kKeptSpareEntries) {
            state->spare.push_back(std::move(entry));
        }
    }
    left.clear();
    if (left.capacity() <= kKeptListRoom) {
        state->entries.swap(left);  // the list's room stays with the state
    }
    if (state->spare.size() > kKeptSpareEntries) {
        state->spare.resize(kKeptSpareEntries);
    }
    state->links.clear();
    state->removed = 0;
    state->firing = false;
    state->cancelled.store(false, std::memory_order_release);
    Spares().states.push_back(state);
}

struct StateRecycler {
    void operator()(detail::CancellationState* state) const noexcept { RecycleState(state); }
};

std::shared_ptr<detail::CancellationState> NewState() {
    detail::CancellationState* state = nullptr;
    if (!spareStatesGone && !Spares().states.empty()) {
        state = Spares().states.back();
        Spares().states.pop_back();
    } else {
        state = new detail::CancellationState();
    }
    return std::shared_ptr<detail::CancellationState>(state, StateRecycler{},
                                                      BlockAllocator<detail::CancellationState>());
}

}  // namespace

CancellationSource::CancellationSource() : state_(NewState()) {}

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
            detail::CancellationState::Run(entry);
        }
    }
    state.firing = false;
    // The callbacks go after the list is empty: one that unregisters from its destructor then
    // finds a consistent list.
    std::vector<std::unique_ptr<detail::CancellationEntry>> fired = std::move(state.entries);
    state.entries.clear();
    state.removed = 0;
    detail::CancellationState::Orphan(fired);
    // A cancelled token takes no more registrations, but the state is used again once its
    // last handle goes: its entries wait there as spares, their callbacks let go in order.
    for (std::unique_ptr<detail::CancellationEntry>& entry : fired) {
        entry->callback = nullptr;
    }
    for (std::unique_ptr<detail::CancellationEntry>& entry : fired) {
        if (state.spare.size() < kKeptSpareEntries) {
            state.spare.push_back(std::move(entry));
        }
    }
    fired.clear();
    state.entries.swap(fired);  // still empty: nothing registers on a cancelled token
    state.links.clear();
}

bool CancellationSource::IsCancelled() const {
    return state_ && state_->cancelled.load(std::memory_order_acquire);
}

CancellationToken CancellationSource::Token() const {
    return CancellationToken(state_);
}

}  // namespace Engine
