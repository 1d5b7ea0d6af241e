#include "engine/core/Trackable.h"

#include <cstddef>
#include <new>

namespace Engine {
namespace {

// A flag's block (the flag and its shared counts) goes back to its thread's free list only once
// the last handle to it has gone, so a block a new object takes over was read by nobody: an old
// handle keeps its own block, dead, for as long as it lives, and never sees the new life.
struct FreeBlock {
    FreeBlock* next;
};

// Enough for a scene's worth of objects and components; beyond it blocks go back to the heap.
constexpr std::size_t kMaxKeptBlocks = 8192;

// Trivial, so they stay readable while the thread's other locals are torn down.
constinit thread_local FreeBlock* freeBlocks = nullptr;
constinit thread_local std::size_t freeCount = 0;
constinit thread_local bool listClosed = false;

// Frees the kept blocks when the thread ends; flags let go after that go straight to the heap.
struct FreeListDrain {
    FreeListDrain() = default;
    FreeListDrain(const FreeListDrain&) = delete;
    FreeListDrain& operator=(const FreeListDrain&) = delete;
    ~FreeListDrain() {
        listClosed = true;
        while (freeBlocks != nullptr) {
            FreeBlock* next = freeBlocks->next;
            ::operator delete(static_cast<void*>(freeBlocks));
            freeBlocks = next;
        }
        freeCount = 0;
    }
};

template <class T>
struct LifeFlagAllocator {
    using value_type = T;

    LifeFlagAllocator() = default;
    template <class U>
    LifeFlagAllocator(const LifeFlagAllocator<U>& /*other*/) {
    }  // NOLINT(google-explicit-constructor): rebinding

    // Only one type is ever allocated (the shared block of a LifeFlag), so every kept block
    // has its size.
    T* allocate(std::size_t count) {
        static_assert(sizeof(T) >= sizeof(FreeBlock) && alignof(T) <= alignof(std::max_align_t));
        if (count == 1 && freeBlocks != nullptr) {
            FreeBlock* block = freeBlocks;
            freeBlocks = block->next;
            --freeCount;
            return static_cast<T*>(static_cast<void*>(block));
        }
        return static_cast<T*>(::operator new(count * sizeof(T)));
    }

    void deallocate(T* memory, std::size_t count) {
        if (count == 1 && !listClosed && freeCount < kMaxKeptBlocks) {
            thread_local FreeListDrain drain;
            static_cast<void>(drain);
            FreeBlock* block = ::new (static_cast<void*>(memory)) FreeBlock{freeBlocks};
            freeBlocks = block;
            ++freeCount;
            return;
        }
        ::operator delete(static_cast<void*>(memory));
    }

    template <class U>
    bool operator==(const LifeFlagAllocator<U>& /*other*/) const {
        return true;
    }
};

}  // namespace

namespace detail {

std::shared_ptr<LifeFlag> NewLifeFlag() {
    return std::allocate_shared<LifeFlag>(LifeFlagAllocator<LifeFlag>());
}

}  // namespace detail
}  // namespace Engine
