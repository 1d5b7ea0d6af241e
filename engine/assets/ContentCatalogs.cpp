// ContentCatalogs: downloadable content described by catalogs, over a local content folder.
#include "engine/assets/ContentCatalogs.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <system_error>
#include <utility>

#include "engine/assets/AssetKey.h"
#include "engine/async/AwaitedWork.h"
#include "engine/async/MainThreadQueue.h"
#include "engine/core/Hex.h"
#include "engine/core/Log.h"
#include "engine/services/Crypto.h"
#include "engine/services/Json.h"
#include "engine/services/WorkerPool.h"

namespace Engine {

namespace {

namespace fs = std::filesystem;

// Installs published catalogs and bundles into a local cache and answers questions about them.
// Each asynchronous operation copies the state it needs at the call, does its file work in a pool
// job through Run, and leaves any change to installed_ or initialized_ to an apply step on the
// queue. Initialising comes first, since checking and updating fail until its apply step has run;
// size and download requests look keys up in the installed catalogs. Hashes are handled as SHA-256
// hex text, the form catalogs carry.
std::string Sha256Of(const std::string& bytes) {
    return Hex::Encode(Crypto::Sha256(Crypto::BytesOf(bytes)));
}

// Ignores case because a catalog may write its digest in either: "AB12" matches "ab12". The length
// test comes first since std::equal reads b for as many characters as a has. The casts keep
// std::tolower within its defined range, as a plain char may be negative.
bool SameHash(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Writes under a temporary name and renames, so a crash never leaves a half file in place.
bool WriteAtomically(const fs::path& file, const std::string& bytes, std::string* error) {
    std::error_code code;
    fs::create_directories(file.parent_path(), code);
    fs::path temporary = file;
    temporary += ".part";
    {
        // The enclosing block closes the stream before the rename, which Windows can refuse for an
        // open file. Truncating discards what an interrupted write left under the same name.
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        stream.flush();
        if (!stream) {
            *error = "cannot write " + temporary.string();
            return false;
        }
    }
    fs::rename(temporary, file, code);
    if (code) {
        *error = "cannot install " + file.string() + ": " + code.message();
        fs::remove(temporary, code);
        return false;
    }
    return true;
}

std::optional<std::string> ReadText(const fs::path& file) {
    return Json::ReadFile(file, nullptr);
}

fs::path CatalogFile(const fs::path& root, const std::string& id) {
    return root / "catalogs" / (id + ".json");
}

// The distinct bundles that provide keys; fails on a key no catalog provides.
std::optional<std::vector<ContentBundle>> BundlesFor(
    const std::map<std::string, ContentCatalog>& catalogs, const std::vector<std::string>& keys,
    std::string* error) {
    // Catalogs are tried in id order and the first with the key wins, as in LocalFileOf. Two keys
    // in one bundle give one entry, so a 100-byte bundle needed twice counts as 100 bytes, not
    // 200. An empty key list gives an empty result, not a failure.
    std::vector<ContentBundle> bundles;
    std::set<std::string> seen;
    for (const auto& key : keys) {
        const ContentBundle* found = nullptr;
        for (const auto& [id, catalog] : catalogs) {
            if ((found = catalog.BundleOf(key)) != nullptr) {
                break;
            }
        }
        if (found == nullptr) {
            *error = "no installed catalog provides \"" + key + "\"";
            return std::nullopt;
        }
        if (seen.insert(found->name).second) {
            bundles.push_back(*found);
        }
    }
    return bundles;
}

// Compares the size first, so a missing or wrongly sized file is turned down without being read. A
// file of the right size is then read and hashed in full, so calls belong in pool jobs rather than
// on the main thread.
bool IsInstalled(const fs::path& cache, const ContentBundle& bundle) {
    std::error_code code;
    const fs::path file = cache / "bundles" / bundle.name;
    if (!fs::is_regular_file(file, code) ||
        static_cast<std::int64_t>(fs::file_size(file, code)) != bundle.size) {
        return false;
    }
    const auto bytes = ReadText(file);
    return bytes && SameHash(Sha256Of(*bytes), bundle.sha256);
}

}  // namespace

ContentCatalogs::ContentCatalogs(Settings settings, MainThreadQueue& queue)
    : settings_(std::move(settings)), queue_(queue), workers_(std::make_unique<WorkerPool>(1)) {}

// Clearing the flag first makes callbacks that are still queued skip their apply step, which would
// use this object after it is gone. The shutdown follows while the members are still whole.
ContentCatalogs::~ContentCatalogs() {
    *alive_ = false;
    workers_->Shutdown();
}

// Runs work in the pool and hands its outcome to finish through the queue. work reports failure by
// filling error or throwing a std::exception; its return value is then dropped, so it can return
// whatever it has after setting error. apply is for changes to members: it runs after success and
// before the status changes, so whoever awaits the operation finds them made.
template <class T>
ContentOperation<T> ContentCatalogs::Run(std::string name,
                                         std::function<T(std::string* error)> work,
                                         std::function<void(T&)> apply) {
    auto state = std::make_shared<detail::ContentOperationState<T>>(std::move(name));
    MainThreadQueue* queue = &queue_;
    auto awaited = std::make_shared<AwaitedWork::Ticket>();
    std::weak_ptr<bool> alive = alive_;
    auto finish = [state, alive, apply](std::optional<T> result, std::string error) {
        if (result) {
            if (auto flag = alive.lock(); flag && *flag && apply) {
                apply(*result);
            }
            state->result = std::move(result);
            state->status = AssetStatus::Succeeded;
        } else {
            state->error = std::move(error);
            state->status = AssetStatus::Failed;
            Log::Error("Content: {} failed: {}", state->name, state->error);
        }
        // Last, because code waiting on done may resume and read status, result and error.
        state->done.SetResult();
    };
    const bool posted = workers_->Post(
        [queue, awaited, work = std::move(work), finish](const std::atomic<bool>& stopping) {
            std::string error;
            std::optional<T> result;
            if (stopping.load()) {
                error = "the content service shut down";
            } else {
                try {
                    T value = work(&error);
                    if (error.empty()) {
                        result = std::move(value);
                    }
                } catch (const std::exception& exception) {
                    error = exception.what();
                }
            }
            awaited->Post(*queue,
                          [finish, result = std::move(result), error = std::move(error)]() mutable {
                              finish(std::move(result), std::move(error));
                          });
        });
    // A refused job would otherwise leave the operation at Loading; finishing here returns a
    // handle that is already Failed.
    if (!posted) {
        finish(std::nullopt, "the content service shut down");
    }
    return ContentOperation<T>(state);
}

ContentOperation<ContentDone> ContentCatalogs::InitializeAsync() {
    const Settings settings = settings_;
    auto loaded = std::make_shared<std::map<std::string, ContentCatalog>>();
    return Run<ContentDone>(
        "Initialize",
        [settings, loaded](std::string* error) {
            std::error_code code;
            fs::create_directories(settings.cacheFolder / "catalogs", code);
            fs::create_directories(settings.cacheFolder / "bundles", code);
            if (code) {
                *error = "cannot create the content cache " + settings.cacheFolder.string() + ": " +
                         code.message();
                return ContentDone{};
            }
            for (fs::directory_iterator entry(settings.cacheFolder / "catalogs", code), end;
                 !code && entry != end; entry.increment(code)) {
                if (entry->path().extension() != ".json") {
                    continue;
                }
                std::string parseError;
                const auto text = ReadText(entry->path());
                auto catalog =
                    text ? ContentCatalog::Parse(*text, entry->path().string(), &parseError)
                         : std::nullopt;
                if (!catalog) {
                    // A damaged installed catalog differs from the published one, so the next
                    // update check lists it again and reinstalls it.
                    Log::Warning("Content: ignoring the installed {}", parseError);
                    continue;
                }
                (*loaded)[catalog->id] = std::move(*catalog);
            }
            return ContentDone{};
        },
        [this, loaded](ContentDone&) {
            installed_ = std::move(*loaded);
            initialized_ = true;
        });
}

ContentOperation<std::vector<std::string>> ContentCatalogs::CheckForCatalogUpdatesAsync() {
    const Settings settings = settings_;
    // Read now, at the call: a check started before an initialise has finished fails, even if its
    // job would run after the initialise job. Callers must await InitializeAsync first.
    const bool initialized = initialized_;
    return Run<std::vector<std::string>>(
        "CheckForCatalogUpdates", [settings, initialized](std::string* error) {
            std::vector<std::string> updates;
            if (!initialized) {
                *error = "the content catalogs are not initialised";
                return updates;
            }
            std::error_code code;
            const fs::path published = settings.contentFolder / "catalogs";
            if (!fs::is_directory(published, code)) {
                *error = "no published catalogs in " + published.string();
                return updates;
            }
            for (fs::directory_iterator entry(published, code), end; !code && entry != end;
                 entry.increment(code)) {
                if (entry->path().extension() != ".json") {
                    continue;
                }
                const std::string id = entry->path().stem().string();
                const auto text = ReadText(entry->path());
                if (!text) {
                    *error = "cannot read " + entry->path().string();
                    return updates;
                }
                if (!ContentCatalog::Parse(*text, entry->path().string(), error)) {
                    return updates;
                }
                // Compares whole texts by hash and ignores version, so an edit that keeps the
                // version still counts as an update. A catalog not yet installed counts too: with
                // main.json unchanged and events.json new, the list holds just "events".
                const auto installed = ReadText(CatalogFile(settings.cacheFolder, id));
                if (!installed || Sha256Of(*installed) != Sha256Of(*text)) {
                    updates.push_back(id);
                }
            }
            if (code) {
                *error = "cannot list " + published.string() + ": " + code.message();
            }
            std::sort(updates.begin(), updates.end());
            return updates;
        });
}

ContentOperation<std::vector<ContentLocator>> ContentCatalogs::UpdateCatalogsAsync(
    std::vector<std::string> catalogIds) {
    const Settings settings = settings_;
    const bool initialized = initialized_;
    auto parsed = std::make_shared<std::vector<ContentCatalog>>();
    return Run<std::vector<ContentLocator>>(
        "UpdateCatalogs",
        [settings, initialized, parsed, catalogIds](std::string* error) {
            std::vector<ContentLocator> locators;
            if (!initialized) {
                *error = "the content catalogs are not initialised";
                return locators;
            }
            // Check every catalog before installing any, so an update is all or nothing.
            std::vector<std::string> texts;
            for (const auto& id : catalogIds) {
                if (!AssetKey::IsValid(id) || id.find('/') != std::string::npos) {
                    *error = "\"" + id + "\" is not a catalog id";
                    return locators;
                }
                const fs::path file = CatalogFile(settings.contentFolder, id);
                auto text = ReadText(file);
                if (!text) {
                    *error = "cannot read " + file.string();
                    return locators;
                }
                auto catalog = ContentCatalog::Parse(*text, file.string(), error);
                if (!catalog) {
                    return locators;
                }
                // The cache file is named after the id inside the text, while the update check
                // looks it up by the published file name. If the two differed, the check would go
                // on listing the catalog.
                if (catalog->id != id) {
                    *error = "catalog " + file.string() + " calls itself \"" + catalog->id + "\"";
                    return locators;
                }
                // The raw text is kept beside the parsed catalog at the same index, because the
                // update check compares hashes: writing out re-serialised JSON could differ and be
                // listed again.
                texts.push_back(std::move(*text));
                parsed->push_back(std::move(*catalog));
            }
            for (std::size_t i = 0; i < parsed->size(); ++i) {
                const auto& catalog = (*parsed)[i];
                if (!WriteAtomically(CatalogFile(settings.cacheFolder, catalog.id), texts[i],
                                     error)) {
                    return locators;
                }
                ContentLocator locator{catalog.id, {}};
                for (const auto& bundle : catalog.bundles) {
                    locator.keys.insert(locator.keys.end(), bundle.keys.begin(), bundle.keys.end());
                }
                locators.push_back(std::move(locator));
            }
            return locators;
        },
        [this, parsed](std::vector<ContentLocator>&) {
            for (auto& catalog : *parsed) {
                installed_[catalog.id] = std::move(catalog);
            }
        });
}

ContentOperation<std::int64_t> ContentCatalogs::GetDownloadSizeAsync(
    std::vector<std::string> keys) {
    const Settings settings = settings_;
    // A copy taken at the call, as the job must not read installed_ while an apply step changes
    // it. Catalogs from an update still under way are not in it, so await that update before
    // asking.
    auto catalogs = installed_;
    return Run<std::int64_t>("GetDownloadSize", [settings, catalogs, keys](std::string* error) {
        std::int64_t total = 0;
        const auto bundles = BundlesFor(catalogs, keys, error);
        if (!bundles) {
            return total;
        }
        for (const auto& bundle : *bundles) {
            // Bundles are counted whole: with one of 100 bytes installed and one of 250 missing,
            // the total is 250. A cached file that is damaged counts as missing.
            if (!IsInstalled(settings.cacheFolder, bundle)) {
                total += bundle.size;
            }
        }
        return total;
    });
}

ContentOperation<ContentDone> ContentCatalogs::DownloadDependenciesAsync(
    std::vector<std::string> keys) {
    const Settings settings = settings_;
    auto catalogs = installed_;
    return Run<ContentDone>("DownloadDependencies", [settings, catalogs, keys](std::string* error) {
        const auto bundles = BundlesFor(catalogs, keys, error);
        if (!bundles) {
            return ContentDone{};
        }
        // Bundles are installed one at a time, so those before a failure stay in the cache and a
        // repeated call skips them.
        for (const auto& bundle : *bundles) {
            if (IsInstalled(settings.cacheFolder, bundle)) {
                continue;
            }
            const fs::path source = settings.contentFolder / bundle.file;
            const auto bytes = ReadText(source);
            if (!bytes) {
                *error = "bundle \"" + bundle.name + "\": cannot read " + source.string();
                return ContentDone{};
            }
            // Checked in memory before writing, so a mismatched bundle does not replace what the
            // cache holds. With 123 in the catalog and 120 bytes read, the size alone decides and
            // no hash is computed.
            if (static_cast<std::int64_t>(bytes->size()) != bundle.size ||
                !SameHash(Sha256Of(*bytes), bundle.sha256)) {
                *error = "bundle \"" + bundle.name +
                         "\": the download does not match its catalog (size or SHA-256)";
                return ContentDone{};
            }
            if (!WriteAtomically(settings.cacheFolder / "bundles" / bundle.name, *bytes, error)) {
                return ContentDone{};
            }
        }
        return ContentDone{};
    });
}

// The first catalog in id order that lists the key decides, matching the choice BundlesFor makes,
// and a bundle not yet downloaded ends the search instead of trying later catalogs. Looks for the
// file but does not read it, unlike IsInstalled.
std::optional<std::filesystem::path> ContentCatalogs::LocalFileOf(const std::string& key) const {
    for (const auto& [id, catalog] : installed_) {
        if (const ContentBundle* bundle = catalog.BundleOf(key)) {
            const fs::path file = settings_.cacheFolder / "bundles" / bundle->name;
            std::error_code code;
            if (fs::is_regular_file(file, code)) {
                return file;
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace Engine
