// ContentCatalogs: downloadable content described by catalogs, over a local content folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/ContentCatalog.h"
#include "engine/assets/ContentOperation.h"

namespace Engine {

class MainThreadQueue;
class WorkerPool;

/// The content service behind the login's content step: catalogs and bundles published in a
/// content folder (the stand-in for a content server; `<content>/catalogs/<id>.json` and the
/// bundle files they name) are installed into a cache in the player's data folder.
///
/// The operations, each returning a named `ContentOperation`, in the order the login runs them:
/// initialise (read the installed catalogs), check for catalog updates (the ids whose published
/// text differs from the installed one), update catalogs (install them; each gives a locator
/// with its keys), download size of keys (bytes of their bundles not yet in the cache), download
/// dependencies of keys (copy those bundles, checking size and SHA-256). Files are read and
/// written on a worker thread; results arrive at the frame loop's task step.
///
/// Nothing half-done is installed: an update installs all its catalogs or none (each is checked
/// first), a bundle whose size or hash does not match is not installed, and files are written
/// under a temporary name and renamed. Paths named by catalogs cannot leave their folders. Main
/// thread only; the queue must outlive the service.
class ContentCatalogs {
public:
    struct Settings {
        std::filesystem::path contentFolder;  ///< where catalogs and bundles are published
        std::filesystem::path cacheFolder;    ///< where they are installed (player data folder)
    };

    ContentCatalogs(Settings settings, MainThreadQueue& queue);
    ~ContentCatalogs();
    ContentCatalogs(const ContentCatalogs&) = delete;
    ContentCatalogs& operator=(const ContentCatalogs&) = delete;

    /// Reads the installed catalogs ("Initialize").
    ContentOperation<ContentDone> InitializeAsync();
    /// Lists the catalogs with updates ("CheckForCatalogUpdates").
    ContentOperation<std::vector<std::string>> CheckForCatalogUpdatesAsync();
    /// Installs the given catalogs ("UpdateCatalogs"); one locator per catalog.
    ContentOperation<std::vector<ContentLocator>> UpdateCatalogsAsync(
        std::vector<std::string> catalogIds);
    /// Bytes still to download for keys ("GetDownloadSize").
    ContentOperation<std::int64_t> GetDownloadSizeAsync(std::vector<std::string> keys);
    /// Downloads the bundles keys need ("DownloadDependencies").
    ContentOperation<ContentDone> DownloadDependenciesAsync(std::vector<std::string> keys);

    /// Whether initialisation has succeeded.
    bool IsInitialized() const { return initialized_; }
    /// The installed catalogs by id.
    const std::map<std::string, ContentCatalog>& InstalledCatalogs() const { return installed_; }
    /// The installed bundle file that provides key, when it has been downloaded.
    std::optional<std::filesystem::path> LocalFileOf(const std::string& key) const;

private:
    template <class T>
    ContentOperation<T> Run(std::string name, std::function<T(std::string* error)> work,
                            std::function<void(T&)> apply = {});

    Settings settings_;
    MainThreadQueue& queue_;
    std::unique_ptr<WorkerPool> workers_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::map<std::string, ContentCatalog> installed_;
    bool initialized_ = false;
};

}  // namespace Engine
