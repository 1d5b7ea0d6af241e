// Engine::ObjectPool<T>: reuses frequently spawned objects instead of creating them anew.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {

/// A pool of reusable items (typically scene objects: `SceneObject*` or `Ref<SceneObject>`).
/// Get() hands out an inactive item (or creates one) and runs onGet; Release() takes it back,
/// runs onRelease and keeps it for reuse, or runs onDestroy when maxSize items are already
/// kept. With the collection check on (the default) releasing an item the pool already holds
/// is refused and logged, so one item is never handed out twice. An optional validity test
/// drops kept items that died meanwhile (for example destroyed with their scene). Main thread.
template <class T>
class ObjectPool {
public:
    using Create = std::function<T()>;
    using Action = std::function<void(T&)>;
    using Validity = std::function<bool(const T&)>;

    /// A pool that creates items with create; capacity is reserved up front, maxSize bounds
    /// how many inactive items are kept.
    explicit ObjectPool(Create create, Action onGet = {}, Action onRelease = {},
                        Action onDestroy = {}, bool collectionCheck = true,
                        size_t defaultCapacity = 10, size_t maxSize = 10000)
        : create_(std::move(create)),
          onGet_(std::move(onGet)),
          onRelease_(std::move(onRelease)),
          onDestroy_(std::move(onDestroy)),
          collectionCheck_(collectionCheck),
          maxSize_(maxSize == 0 ? 1 : maxSize) {
        inactive_.reserve(defaultCapacity);
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    /// Destroys the kept items (onDestroy).
    ~ObjectPool() { Clear(); }

    /// Sets the test that tells whether a kept item is still usable.
    void SetValidity(Validity isValid) { isValid_ = std::move(isValid); }

    /// An item from the pool (the most recently released first) or a new one.
    T Get() {
        while (!inactive_.empty()) {
            T item = std::move(inactive_.back());
            inactive_.pop_back();
            if (isValid_ && !isValid_(item)) {
                --countAll_;
                continue;
            }
            ++countActive_;
            if (onGet_) {
                onGet_(item);
            }
            return item;
        }
        T item = create_();
        ++countAll_;
        ++countActive_;
        if (onGet_) {
            onGet_(item);
        }
        return item;
    }

    /// Gives an item back; false (and nothing changes) when the pool already holds it.
    bool Release(T item) {
        if (collectionCheck_ &&
            std::find(inactive_.begin(), inactive_.end(), item) != inactive_.end()) {
            Log::Error("ObjectPool: an item was released twice; the second release is refused");
            return false;
        }
        if (onRelease_) {
            onRelease_(item);
        }
        if (countActive_ > 0) {
            --countActive_;
        }
        if (inactive_.size() < maxSize_) {
            inactive_.push_back(std::move(item));
        } else {
            if (countAll_ > 0) {
                --countAll_;
            }
            if (onDestroy_) {
                onDestroy_(item);
            }
        }
        return true;
    }

    /// Destroys every kept item; items handed out are not affected.
    void Clear() {
        auto items = std::move(inactive_);
        inactive_.clear();
        for (T& item : items) {
            if (onDestroy_ && (!isValid_ || isValid_(item))) {
                onDestroy_(item);
            }
        }
        countAll_ = countAll_ >= items.size() ? countAll_ - items.size() : 0;
    }

    /// Items kept for reuse.
    size_t CountInactive() const { return inactive_.size(); }
    /// Items handed out and not given back.
    size_t CountActive() const { return countActive_; }
    /// Items the pool has created and not destroyed.
    size_t CountAll() const { return countAll_; }
    /// Whether the pool keeps this item right now.
    bool Holds(const T& item) const {
        return std::find(inactive_.begin(), inactive_.end(), item) != inactive_.end();
    }

private:
    Create create_;
    Action onGet_;
    Action onRelease_;
    Action onDestroy_;
    Validity isValid_;
    bool collectionCheck_;
    size_t maxSize_;
    std::vector<T> inactive_;
    size_t countActive_ = 0;
    size_t countAll_ = 0;
};

}  // namespace Engine
