// DataAssetStore: typed records loaded by key from JSON files under the data folder.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeindex>

#include "engine/assets/DataAssetHandle.h"

namespace Engine {

class MainThreadQueue;
class WorkerPool;

/// Loads data assets (configuration tables, skill and scroll assets) by key from
/// `<root>/<key>.json` into typed records. The file is read and parsed on a worker thread; the
/// record is built on the main thread by `T::FromJson(const nlohmann::ordered_json&)`, which may
/// throw to refuse malformed content. The handle completes at the frame loop's task step.
///
/// Loads are shared: a key loaded again while loaded (or loading) gives the same record, without
/// reading the file twice; once every handle to it is released the record is freed and the next
/// load reads the file anew; so does a load after a failed one. A missing file, a file that does
/// not parse, a record that refuses its content, an invalid key or a key already loaded as another
/// type each fail the handle with an error naming the asset and its file, also written to the
/// console. Main thread only; the queue must outlive the store.
class DataAssetStore {
public:
    /// A store over root (normally the data folder) handing results back through queue.
    DataAssetStore(std::filesystem::path root, MainThreadQueue& queue);
    ~DataAssetStore();
    DataAssetStore(const DataAssetStore&) = delete;
    DataAssetStore& operator=(const DataAssetStore&) = delete;

    /// Starts loading key as a T (or shares the load under way); the handle tells the outcome.
    template <class T>
    DataAssetHandle<T> LoadAsync(const std::string& key) {
        return DataAssetHandle<T>(Start(key, typeid(T), [](const nlohmann::ordered_json& json) {
            return std::shared_ptr<const void>(std::make_shared<const T>(T::FromJson(json)));
        }));
    }

    /// How many assets are loaded or loading (held by some handle).
    std::size_t LiveCount() const;
    /// The folder keys are resolved under.
    const std::filesystem::path& Root() const { return root_; }

private:
    using Converter = std::function<std::shared_ptr<const void>(const nlohmann::ordered_json&)>;

    std::shared_ptr<detail::DataAssetEntry> Start(const std::string& key, std::type_index type,
                                                  Converter convert);

    std::filesystem::path root_;
    MainThreadQueue& queue_;
    std::unique_ptr<WorkerPool> workers_;
    std::map<std::string, std::weak_ptr<detail::DataAssetEntry>, std::less<>> entries_;
};

}  // namespace Engine
