// Engine::detail::ComponentList: the components of one scene object, the first few held inline.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace Engine {

class Component;

namespace detail {

/// (Included by SceneObject.h once Component is complete: the slots delete through it.)
/// The components of a scene object in the order they were added. Most objects carry a few, so
/// the first kInline live in the object itself and making one allocates no list; more move to
/// the heap, doubling. Like a vector it must not grow while it is walked by position pointers.
class ComponentList {
public:
    using Slot = std::unique_ptr<Component>;
    static constexpr std::uint32_t kInline = 4;

    ComponentList() = default;
    ComponentList(const ComponentList&) = delete;
    ComponentList& operator=(const ComponentList&) = delete;
    /// The components go last to first (SceneObject's destructor does it first, by pop_back).
    ~ComponentList() {
        while (size_ != 0) {
            pop_back();
        }
    }

    void push_back(Slot component) {
        if (size_ == capacity_) {
            Grow();
        }
        data_[size_++] = std::move(component);
    }
    /// Destroys the last component once it is off the list, as a vector does.
    void pop_back() {
        Slot last = std::move(data_[--size_]);
        last.reset();
    }
    /// Takes one out, keeping the order of the rest.
    Slot* erase(Slot* at) {
        Slot* const last = end();
        for (Slot* next = at + 1; next != last; ++next) {
            *(next - 1) = std::move(*next);
        }
        --size_;
        return at;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Slot& operator[](std::size_t index) { return data_[index]; }
    const Slot& operator[](std::size_t index) const { return data_[index]; }
    Slot* begin() { return data_; }
    Slot* end() { return data_ + size_; }
    const Slot* begin() const { return data_; }
    const Slot* end() const { return data_ + size_; }

private:
    void Grow() {
        const std::uint32_t capacity = capacity_ * 2;
        std::unique_ptr<Slot[]> bigger = std::make_unique<Slot[]>(capacity);
        for (std::uint32_t k = 0; k < size_; ++k) {
            bigger[k] = std::move(data_[k]);
        }
        heap_ = std::move(bigger);
        data_ = heap_.get();
        capacity_ = capacity;
    }

    Slot inline_[kInline];
    std::unique_ptr<Slot[]> heap_;
    Slot* data_ = inline_;  // inline_ or heap_: walks read it without a test
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = kInline;
};

}  // namespace detail
}  // namespace Engine
