// DataAssetStore: typed records loaded by key from JSON files under the data folder.
#include "engine/assets/DataAssetStore.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/assets/AssetKey.h"
#include "engine/async/AwaitedWork.h"
#include "engine/async/MainThreadQueue.h"
#include "engine/core/Log.h"
#include "engine/services/Json.h"
#include "engine/services/WorkerPool.h"

namespace Engine {

namespace {

// Loads JSON records by key and shares one entry among the handles that ask for the same key and
// type. Start looks for a live entry, otherwise reads and parses the file in a pool job, then
// converts it in a callback on the queue. entries_ holds weak pointers, so an asset lives as long
// as its handles. Finish fills in the record or error and the status before completing done, so
// code resumed by it sees the outcome.
void Finish(detail::DataAssetEntry& entry, std::shared_ptr<const void> record, std::string error) {
    if (record) {
        entry.record = std::move(record);
        entry.status = AssetStatus::Succeeded;
    } else {
        entry.error = std::move(error);
        entry.status = AssetStatus::Failed;
        Log::Error("Assets: {}", entry.error);
    }
    entry.done.SetResult();
}

}  // namespace

DataAssetStore::DataAssetStore(std::filesystem::path root, MainThreadQueue& queue)
    : root_(std::move(root)), queue_(queue), workers_(std::make_unique<WorkerPool>(1)) {}

DataAssetStore::~DataAssetStore() {
    workers_->Shutdown();
}

// Expired entries stay in the map until their key is asked for again, so the map's size would
// count too many.
std::size_t DataAssetStore::LiveCount() const {
    std::size_t count = 0;
    for (const auto& [key, entry] : entries_) {
        count += entry.expired() ? 0 : 1;
    }
    return count;
}

std::shared_ptr<detail::DataAssetEntry> DataAssetStore::Start(const std::string& key,
                                                              std::type_index type,
                                                              Converter convert) {
    if (auto found = entries_.find(key); found != entries_.end()) {
        if (auto entry = found->second.lock()) {
            if (entry->type == type && entry->status != AssetStatus::Failed) {
                return entry;
            }
            if (entry->type == type) {
                // A failed load is tried again: the file may have been fixed or downloaded since.
                entries_.erase(found);
                // After the erase the repeated call misses the lookup and makes a new entry, so
                // this recurses once. Handles to the old entry keep their Failed status.
                return Start(key, type, std::move(convert));
            }
            // Kept out of entries_, so the refusal reaches this caller while the entry already
            // there stays shared under its own type.
            auto refused = std::make_shared<detail::DataAssetEntry>(key, type);
            Finish(*refused, nullptr,
                   "data asset \"" + key + "\" is already loaded as another type");
            return refused;
        }
        entries_.erase(found);
    }
    auto entry = std::make_shared<detail::DataAssetEntry>(key, type);
    const auto file = AssetKey::Resolve(root_, key);
    if (!file) {
        Finish(*entry, nullptr, "data asset \"" + key + "\": not a valid asset key");
        return entry;
    }
    entries_[key] = entry;

    // Weak, so a pending load does not keep alive an asset that no handle holds. The callback also
    // uses no member of the store.
    std::weak_ptr<detail::DataAssetEntry> weak = entry;
    MainThreadQueue* queue = &queue_;
    auto awaited = std::make_shared<AwaitedWork::Ticket>();
    const std::string name = "data asset \"" + key + "\" (" + file->string() + ")";
    workers_->Post([queue, awaited, weak, name, path = *file,
                    convert = std::move(convert)](const std::atomic<bool>&) {
        std::string error;
        auto document = Json::LoadObjectFile(path, &error);
        auto parsed = document ? std::make_shared<Json::Document>(std::move(*document)) : nullptr;
        awaited->Post(*queue, [weak, name, parsed, error = std::move(error), convert] {
            auto entry = weak.lock();
            if (!entry) {
                return;  // every handle was released meanwhile
            }
            if (!parsed) {
                Finish(*entry, nullptr, name + ": " + error);
                return;
            }
            // convert runs here, in the queued callback and not in the pool job; a std::exception
            // from it becomes a failed load.
            try {
                Finish(*entry, convert(*parsed), {});
            } catch (const std::exception& exception) {
                Finish(*entry, nullptr, name + ": " + exception.what());
            }
        });
    });
    return entry;
}

}  // namespace Engine
