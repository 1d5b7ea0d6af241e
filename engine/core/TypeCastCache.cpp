// Engine::detail::TypeCastCache: the growth of the table and the release of a thread's tables.
#include "engine/core/TypeCastCache.h"

#include <algorithm>
#include <limits>
#include <new>
#include <vector>

namespace Engine::detail {
namespace {

// Set once this thread's registry has been destroyed: a cast made by a later thread_local
// destructor keeps to the table it has instead of registering a new one.
thread_local constinit bool t_registryGone = false;

// The caches of this thread that hold a heap table, released when the thread ends.
struct HeapTables {
    std::vector<TypeCastCache*> caches;
    ~HeapTables() {
        t_registryGone = true;
        for (TypeCastCache* cache : caches) {
            cache->Release();
        }
    }
};

HeapTables* Tables() {
    if (t_registryGone) {
        return nullptr;
    }
    thread_local HeapTables tables;
    return &tables;
}

}  // namespace

bool TypeCastCache::Register() {
    if (heap_ != nullptr || numbered_ != nullptr) {
        return true;
    }
    HeapTables* tables = Tables();
    if (tables == nullptr) {
        return false;  // the thread is ending: stay as it is, add nothing
    }
    tables->caches.push_back(this);
    return true;
}

void TypeCastCache::Grow() {
    if (!Register()) {
        return;
    }
    const size_t capacity = capacity_ * 2;
    Answer* grown = new (std::nothrow) Answer[capacity]{};
    if (grown == nullptr) {
        return;
    }
    const Answer* old = Slots();
    for (size_t i = 0; i < capacity_; ++i) {
        if (old[i].type != nullptr) {
            Place(grown, capacity, old[i]);
        }
    }
    delete[] heap_;
    heap_ = grown;
    capacity_ = capacity;
}

void TypeCastCache::KeepNumbered(uint32_t number, const Answer& answer) {
    // Kept as offset * 2 + 1 when it succeeds, 2 when it fails (0 is "not kept").
    constexpr std::ptrdiff_t kFarthest = std::numeric_limits<int32_t>::max() / 2;
    if (number == kUnnumbered ||
        (answer.succeeds && (answer.offset > kFarthest || answer.offset < -kFarthest))) {
        return;
    }
    if (number >= numberedSize_) {
        if (!Register()) {
            return;
        }
        const uint32_t size = std::max({number + 1, numberedSize_ * 2, uint32_t{64}});
        int32_t* grown = new (std::nothrow) int32_t[size]{};
        if (grown == nullptr) {
            return;
        }
        std::copy(numbered_, numbered_ + numberedSize_, grown);
        delete[] numbered_;
        numbered_ = grown;
        numberedSize_ = size;
    }
    numbered_[number] = answer.succeeds ? static_cast<int32_t>(answer.offset * 2 + 1) : 2;
}

void TypeCastCache::Release() {
    if (heap_ != nullptr || numbered_ != nullptr) {
        if (HeapTables* tables = Tables()) {
            std::erase(tables->caches, this);
        }
    }
    delete[] heap_;
    heap_ = nullptr;
    delete[] numbered_;
    numbered_ = nullptr;
    numberedSize_ = 0;
    capacity_ = kInlineSlots;
    used_ = 0;
    for (Answer& a : inline_) {
        a = Answer{};
    }
}

}  // namespace Engine::detail
