// DataAssetHandle: a reference to one typed data asset being loaded or loaded.
#pragma once

#include <memory>
#include <string>
#include <typeindex>

#include "engine/assets/AssetStatus.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"

namespace Engine {

namespace detail {

/// One data asset in the store, shared by every handle to it.
struct DataAssetEntry {
    DataAssetEntry(std::string assetKey, std::type_index assetType)
        : key(std::move(assetKey)), type(assetType) {}

    std::string key;
    std::type_index type;
    AssetStatus status = AssetStatus::Loading;
    std::string error;
    std::shared_ptr<const void> record;
    TaskCompletionSource<void> done;
};

}  // namespace detail

/// A reference to a data asset of type T from `DataAssetStore::LoadAsync`. It tells the load's
/// status, the error text when it failed (naming the asset and its file), and the record once it
/// succeeded. Copies share the same asset; the asset stays loaded while any handle to it lives,
/// and `Release` (or destroying the handle) gives this reference up. Main thread only.
template <class T>
class DataAssetHandle {
public:
    /// An empty handle (status None).
    DataAssetHandle() = default;
    explicit DataAssetHandle(std::shared_ptr<detail::DataAssetEntry> entry)
        : entry_(std::move(entry)) {}

    /// Whether the handle refers to an asset.
    bool IsValid() const { return entry_ != nullptr; }
    /// The load's status.
    AssetStatus Status() const { return entry_ ? entry_->status : AssetStatus::None; }
    /// Whether the load has finished, either way.
    bool IsDone() const {
        return Status() == AssetStatus::Succeeded || Status() == AssetStatus::Failed;
    }
    /// Why the load failed (empty otherwise).
    const std::string& Error() const { return entry_ ? entry_->error : Empty(); }
    /// The asset's key.
    const std::string& Key() const { return entry_ ? entry_->key : Empty(); }
    /// The record, or null unless the load succeeded.
    const T* Get() const {
        return Status() == AssetStatus::Succeeded ? static_cast<const T*>(entry_->record.get())
                                                  : nullptr;
    }
    /// The record as a shared pointer, to keep it beyond the handle.
    std::shared_ptr<const T> Share() const {
        return Status() == AssetStatus::Succeeded
                   ? std::static_pointer_cast<const T>(entry_->record)
                   : nullptr;
    }
    /// A task that finishes when the load has (success or failure: check Status after it).
    Task<void> Completion() const {
        if (!entry_ || IsDone()) {
            return CompletedTask();
        }
        return entry_->done.GetTask();
    }
    /// Gives this reference up; the handle becomes empty.
    void Release() { entry_.reset(); }

private:
    static const std::string& Empty() {
        static const std::string empty;
        return empty;
    }

    std::shared_ptr<detail::DataAssetEntry> entry_;
};

}  // namespace Engine
