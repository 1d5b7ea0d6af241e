/*
 * Serves small blocks from per-thread linked lists, one list per size class. Allocate pops the
 * head of the list for the class, or takes a new heap block when it is empty, and Free pushes the
 * block back at the head. No lock is needed, since a thread touches only its own lists. A block
 * does not record its class, so Free works it out again from the size it is given.
 */
#include "engine/core/BlockPool.h"

#include <array>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define QUARN_BLOCK_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUARN_BLOCK_POOL_ASAN 1
#endif
#endif
#if defined(QUARN_BLOCK_POOL_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace Engine::BlockPool {
namespace {

constexpr std::size_t kClasses = kLargest / kStep;

// A spare block's first bytes link it to the next spare of its class; the rest is poisoned.
struct Spare {
    Spare* next;
};
static_assert(sizeof(Spare) <= kStep);

std::size_t ClassOf(std::size_t size) noexcept {
    // Sizes 1 to 32 give class 0, 33 gives 1 and 2048 gives 63, the last. Zero is handled apart
    // because size - 1 would wrap round.
    return size == 0 ? 0 : (size - 1) / kStep;
}

std::size_t ClassBytes(std::size_t index) noexcept {
    return (index + 1) * kStep;
}

void MarkInUse(void* block, std::size_t size, std::size_t bytes) noexcept {
#if defined(QUARN_BLOCK_POOL_ASAN)
    ASAN_UNPOISON_MEMORY_REGION(block, size);
    // What the class rounds up stays off limits, as past the end of a heap block.
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + size, bytes - size);
#else
    (void)block;
    (void)size;
    (void)bytes;
#endif
}

void MarkSpare(void* block, std::size_t bytes) noexcept {
#if defined(QUARN_BLOCK_POOL_ASAN)
    ASAN_UNPOISON_MEMORY_REGION(block, sizeof(Spare));
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + sizeof(Spare), bytes - sizeof(Spare));
#else
    (void)block;
    (void)bytes;
#endif
}

void MarkHeap(void* block, std::size_t bytes) noexcept {
#if defined(QUARN_BLOCK_POOL_ASAN)
    ASAN_UNPOISON_MEMORY_REGION(block, bytes);  // the heap keeps its own marks
#else
    (void)block;
    (void)bytes;
#endif
}

struct Spares {
    std::array<Spare*, kClasses> first{};
    std::size_t count = 0;
    Spares() = default;
    Spares(const Spares&) = delete;
    Spares& operator=(const Spares&) = delete;
    ~Spares();
};

// Trivial, so it can still be read after the thread's spares are gone.
constinit thread_local bool sparesGone = false;

Spares& ThreadSpares() {
    thread_local Spares spares;
    return spares;
}

Spares::~Spares() {
    // Set before the lists are emptied, so that objects destroyed later at thread exit free to the
    // heap instead of using a destroyed list.
    sparesGone = true;
    for (std::size_t index = 0; index < kClasses; ++index) {
        while (Spare* spare = first[index]) {
            first[index] = spare->next;
            MarkHeap(spare, ClassBytes(index));
            ::operator delete(spare);
        }
    }
    count = 0;
}

}  // namespace

void* Allocate(std::size_t size) {
    if (size > kLargest) {
        return ::operator new(size);
    }
    const std::size_t index = ClassOf(size);
    const std::size_t bytes = ClassBytes(index);
    void* block = nullptr;
    if (!sparesGone) {
        Spares& spares = ThreadSpares();
        if (Spare* spare = spares.first[index]) {
            spares.first[index] = spare->next;
            --spares.count;
            block = spare;
        }
    }
    if (block == nullptr) {
        // Takes the full class size, so the block can later serve any request of its class: 40
        // bytes get 64.
        block = ::operator new(bytes);
    }
    MarkInUse(block, size, bytes);
    return block;
}

void Free(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return;
    }
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    const std::size_t index = ClassOf(size);
    const std::size_t bytes = ClassBytes(index);
    if (sparesGone) {
        MarkHeap(block, bytes);
        ::operator delete(block);
        return;
    }
    Spares& spares = ThreadSpares();
    // Must come before the link is written: a block allocated with fewer bytes than a pointer
    // still has part of that space poisoned.
    MarkSpare(block, bytes);
    spares.first[index] = new (block) Spare{spares.first[index]};
    ++spares.count;
}

std::size_t SpareCount() noexcept {
    return sparesGone ? 0 : ThreadSpares().count;
}

}  // namespace Engine::BlockPool
