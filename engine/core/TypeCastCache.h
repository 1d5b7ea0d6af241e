// Engine::detail::TypeCastCache: remembered answers of one dynamic_cast target, by source type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace Engine::detail {

/// What a dynamic_cast to one target type gives for objects of each most-derived type met so
/// far: whether it succeeds and how far the target part sits from the source pointer. An open
/// addressed table keyed by the type_info's address, since lookups are in hot loops. It starts
/// in a fixed array inside the object, so that a constinit thread_local one needs no guard on
/// each use, and moves to a table twice as large on the heap each time it is half full, so
/// every type is remembered however many there are. Beside it, answers can be kept by a dense
/// number of the source type (see Component::TypeNumber) in a plain array, which a lookup
/// reads without hashing. A thread's heap tables are freed when the thread ends; an instance
/// that is not thread_local must be Released before it goes.
class TypeCastCache {
public:
    struct Answer {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        bool succeeds = false;
    };

    /// The answer for `type`, or nullptr when it is not remembered.
    const Answer* Find(const std::type_info* type) const {
        const Answer* slots = Slots();
        const size_t mask = capacity_ - 1;
        for (size_t i = Home(type) & mask;; i = (i + 1) & mask) {
            const Answer& a = slots[i];
            if (a.type == type) {
                return &a;
            }
            if (a.type == nullptr) {
                return nullptr;
            }
        }
    }

    /// Remembers the answer for a type not remembered yet (not when a table cannot be had).
    void Insert(const Answer& answer) {
        if ((used_ + 1) * 2 > capacity_) {
            Grow();
            if ((used_ + 1) * 2 > capacity_) {
                return;
            }
        }
        Place(Slots(), capacity_, answer);
        ++used_;
    }

    /// How many types are remembered.
    size_t Size() const { return used_; }

    /// The answer kept for a type number: 0 when none is, else a value for KeptSucceeds and
    /// KeptOffset.
    int32_t Numbered(uint32_t number) const {
        return number < numberedSize_ ? numbered_[number] : 0;
    }
    /// The number of no type (a component not attached yet): nothing is kept for it.
    static constexpr uint32_t kUnnumbered = UINT32_MAX;
    static bool KeptSucceeds(int32_t kept) { return (kept & 1) != 0; }
    static std::ptrdiff_t KeptOffset(int32_t kept) { return kept >> 1; }
    /// Keeps the answer for a type number (not for kUnnumbered, an offset too far to keep,
    /// or when a table cannot be had).
    void KeepNumbered(uint32_t number, const Answer& answer);

    /// Frees the heap table and forgets everything (the thread's end calls it for each).
    void Release();

private:
    static constexpr size_t kInlineSlots = 64;  // a power of two, as every later capacity
    static size_t Home(const std::type_info* type) {
        const auto bits = reinterpret_cast<std::uintptr_t>(type);
        return static_cast<size_t>((bits >> 3) ^ (bits >> 10));
    }
    static void Place(Answer* slots, size_t capacity, const Answer& answer) {
        const size_t mask = capacity - 1;
        size_t i = Home(answer.type) & mask;
        while (slots[i].type != nullptr) {
            i = (i + 1) & mask;
        }
        slots[i] = answer;
    }
    const Answer* Slots() const { return heap_ != nullptr ? heap_ : inline_; }
    Answer* Slots() { return heap_ != nullptr ? heap_ : inline_; }
    void Grow();

    // Registers this instance for release at the thread's end before its first heap table.
    bool Register();

    Answer inline_[kInlineSlots]{};
    Answer* heap_ = nullptr;  // owned; registered for release at the thread's end
    size_t capacity_ = kInlineSlots;
    size_t used_ = 0;
    int32_t* numbered_ = nullptr;  // owned, as heap_; 0 where nothing is kept
    uint32_t numberedSize_ = 0;
};

}  // namespace Engine::detail
