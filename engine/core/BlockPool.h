// Engine::BlockPool: small blocks of memory kept per thread for the next object of their size.
#pragma once

#include <cstddef>
#include <new>

namespace Engine {

/// Memory for the objects the frame loop makes and drops again and again (coroutine frames,
/// cancellation registrations and states, tweens): a freed block goes to its thread's spare
/// list for its size class instead of back to the heap, so once a thread has had as many of a
/// size at once as it ever needs, making one more allocates nothing. Blocks are grouped in
/// classes of kStep bytes up to kLargest; bigger ones come from the heap and go back to it.
/// A block may be freed on another thread than the one that made it (it then joins that
/// thread's spares); a block freed after its thread's spares are gone (an object torn down at
/// the thread's exit) goes back to the heap. Spare blocks are poisoned for AddressSanitizer, so
/// a use after free is still reported until the block is reused.
namespace BlockPool {

inline constexpr std::size_t kStep = 32;
inline constexpr std::size_t kLargest = 2048;

/// A block of at least size bytes, aligned as operator new aligns.
void* Allocate(std::size_t size);
/// Gives a block back; size is the one it was allocated with.
void Free(void* block, std::size_t size) noexcept;
/// How many spare blocks this thread holds (for tests).
std::size_t SpareCount() noexcept;

}  // namespace BlockPool

/// A standard allocator over the block pool, for std::allocate_shared and node containers.
template <class T>
class BlockAllocator {
public:
    using value_type = T;

    BlockAllocator() noexcept = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>& /*other*/) noexcept {}  // NOLINT: rebinding

    T* allocate(std::size_t count) {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__,
                      "the pool's blocks are aligned as operator new aligns");
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(BlockPool::Allocate(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept {
        BlockPool::Free(block, count * sizeof(T));
    }

    template <class U>
    bool operator==(const BlockAllocator<U>& /*other*/) const noexcept {
        return true;
    }
};

}  // namespace Engine
