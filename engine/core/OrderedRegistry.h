// Engine::OrderedRegistry<T>: items a system walks in the order they joined, left in O(1).
#pragma once

#include <cstddef>
#include <vector>

namespace Engine {

/// The items a system keeps track of (renderers, sources, cameras), in the order they were
/// added, so that what depends on the order (drawing) stays the same run after run. Each item
/// holds its own position (an int the registry keeps up to date, -1 while it is not here), so
/// adding, asking and removing cost O(1): removing leaves a hole, and holes are squeezed out,
/// order kept, once they fill half the slots and no walk is under way. Items may be added or
/// removed while the registry is walked: the walk skips the removed and does not visit the
/// ones added during it.
template <class T>
class OrderedRegistry {
public:
    /// Adds the item at the end; `position` is its field (no-op when it is already here).
    void Add(T& item, int& position) {
        if (position >= 0) {
            return;
        }
        if (walking_ == 0 && holes_ * 2 > entries_.size()) {
            Compact();
        }
        position = static_cast<int>(entries_.size());
        entries_.push_back(Entry{&item, &position});
    }
    /// Takes the item whose field `position` is out (no-op when it is not here).
    void Remove(int& position) {
        if (position < 0 || static_cast<size_t>(position) >= entries_.size() ||
            entries_[position].position != &position) {
            return;
        }
        entries_[position] = Entry{};
        position = -1;
        ++holes_;
        if (walking_ == 0 && holes_ * 2 > entries_.size()) {
            Compact();
        }
    }
    /// Whether the item with that field is here.
    bool Contains(const int& position) const {
        return position >= 0 && static_cast<size_t>(position) < entries_.size() &&
               entries_[position].position == &position;
    }
    /// Calls visit(item) for each item present when the walk began, in order.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        ++walking_;
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            if (T* item = entries_[i].item) {
                visit(*item);
            }
        }
        --walking_;
    }
    /// The first item, or nullptr.
    T* Front() const {
        for (const Entry& e : entries_) {
            if (e.item != nullptr) {
                return e.item;
            }
        }
        return nullptr;
    }
    /// How many items are here.
    size_t Size() const { return entries_.size() - holes_; }
    bool Empty() const { return Size() == 0; }
    /// The items in order (a copy, for walks that may outlive changes to the registry).
    std::vector<T*> Items() const {
        std::vector<T*> out;
        out.reserve(Size());
        ForEach([&out](T& item) { out.push_back(&item); });
        return out;
    }
    /// Forgets every item, setting each one's field back to -1.
    void Clear() {
        for (const Entry& e : entries_) {
            if (e.position != nullptr) {
                *e.position = -1;
            }
        }
        entries_.clear();
        holes_ = 0;
    }

private:
    struct Entry {
        T* item = nullptr;
        int* position = nullptr;
    };

    void Compact() {
        size_t kept = 0;
        for (const Entry& e : entries_) {
            if (e.item != nullptr) {
                *e.position = static_cast<int>(kept);
                entries_[kept++] = e;
            }
        }
        entries_.resize(kept);
        holes_ = 0;
    }

    std::vector<Entry> entries_;
    size_t holes_ = 0;
    mutable int walking_ = 0;
};

}  // namespace Engine
