// Engine::detail::TypeCastCache: the growth of the table and the release of a thread's tables.
#include "engine/core/TypeCastCache.h"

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

void TypeCastCache::Grow() {
    if (heap_ == nullptr) {
        HeapTables* tables = Tables();
        if (tables == nullptr) {
            return;  // the thread is ending: stay as it is, Insert adds nothing
        }
        tables->caches.push_back(this);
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

void TypeCastCache::Release() {
    if (heap_ != nullptr) {
        if (HeapTables* tables = Tables()) {
            std::erase(tables->caches, this);
        }
    }
    delete[] heap_;
    heap_ = nullptr;
    capacity_ = kInlineSlots;
    used_ = 0;
    for (Answer& a : inline_) {
        a = Answer{};
    }
}

}  // namespace Engine::detail
