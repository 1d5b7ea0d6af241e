// TableLoader: reads an authored table file into its typed table through the table's Load.
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/assets/DataAssetStore.h"
#include "engine/async/Task.h"
#include "framework/tables/TableSource.h"

namespace Quarn::Game {

/// The parsed text of a table file as the data asset store keeps it while it is converted.
struct TableDocument {
    std::shared_ptr<const nlohmann::ordered_json> json;

    /// Keeps a copy of the parsed document (the store's converter).
    static TableDocument FromJson(const nlohmann::ordered_json& document);
    /// The document's root.
    const nlohmann::ordered_json& Root() const;
};

/// Turns table files into tables (each result is the caller's own, to index or keep const). Every
/// table type T has one entry `static T Load(const nlohmann::ordered_json&, TableSource&)` that
/// reads its known members, notes the rest with the file name and carries on; so content mistakes
/// give console lines and a smaller (at worst empty) table, never a failure. Only a file that is
/// missing or is no JSON object fails: the load then gives null and the store's error names the
/// file.
class TableLoader {
public:
    /// The table read from a parsed document; notes carry file.
    template <class T>
    static std::shared_ptr<T> FromDocument(const nlohmann::ordered_json& document,
                                           const std::string& file) {
        TableSource source(file);
        return std::make_shared<T>(T::Load(document, source));
    }

    /// Reads and converts a file at once (tools and tests); null with a console error when the
    /// file is missing or no JSON object.
    template <class T>
    static std::shared_ptr<T> LoadFile(const std::filesystem::path& file) {
        std::shared_ptr<const nlohmann::ordered_json> document = ReadDocument(file);
        if (!document) {
            return nullptr;
        }
        return FromDocument<T>(*document, file.string());
    }

    /// Loads the table of key ("tables/angel_roulette") through the store, on its worker and
    /// the frame loop; null when the store fails (its error, naming the file, is logged).
    template <class T>
    static Engine::Task<std::shared_ptr<T>> LoadAsync(Engine::DataAssetStore& store,
                                                      std::string key) {
        return LoadAsyncWith<T>(store, std::move(key), &T::Load);
    }
    /// LoadAsync with another reader than T::Load (for types whose Load lives elsewhere).
    template <class T>
    static Engine::Task<std::shared_ptr<T>> LoadAsyncWith(Engine::DataAssetStore& store,
                                                          std::string key,
                                                          T (*read)(const nlohmann::ordered_json&,
                                                                    TableSource&)) {
        Engine::DataAssetHandle<TableDocument> handle = store.LoadAsync<TableDocument>(key);
        co_await handle.Completion();
        const TableDocument* document = handle.Get();
        if (document == nullptr) {
            co_return nullptr;
        }
        TableSource source(key + ".json");
        co_return std::make_shared<T>(read(document->Root(), source));
    }

private:
    static std::shared_ptr<const nlohmann::ordered_json> ReadDocument(
        const std::filesystem::path& file);
};

}  // namespace Quarn::Game
