// Engine::detail::TypeCastCache: remembered answers of one dynamic_cast target, by source type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace Engine::detail {

/// What a dynamic_cast to one target type gives for objects of each most-derived type met so
/// far: whether it succeeds and how far the target part sits from the source pointer. An open
/// addressed table keyed by the type_info's address, since lookups are in hot loops. It is a
/// plain fixed array, so that a thread_local one needs no guard on each use; once it is half
/// full, further types are simply not remembered (the caller casts as usual).
class TypeCastCache {
public:
    struct Answer {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        bool succeeds = false;
    };

    /// The answer for `type`, or nullptr when it is not remembered.
    const Answer* Find(const std::type_info* type) const {
        for (size_t i = Home(type);; i = (i + 1) % kSlots) {
            const Answer& a = slots_[i];
            if (a.type == type) {
                return &a;
            }
            if (a.type == nullptr) {
                return nullptr;
            }
        }
    }

    /// Remembers the answer for a type not remembered yet, while there is room.
    void Insert(const Answer& answer) {
        if (used_ * 2 >= kSlots) {
            return;
        }
        size_t i = Home(answer.type);
        while (slots_[i].type != nullptr) {
            i = (i + 1) % kSlots;
        }
        slots_[i] = answer;
        ++used_;
    }

    /// How many types are remembered.
    size_t Size() const { return used_; }

private:
    static constexpr size_t kSlots = 64;  // a power of two
    static size_t Home(const std::type_info* type) {
        const auto bits = reinterpret_cast<std::uintptr_t>(type);
        return static_cast<size_t>((bits >> 3) ^ (bits >> 10)) % kSlots;
    }

    Answer slots_[kSlots]{};
    size_t used_ = 0;
};

}  // namespace Engine::detail
