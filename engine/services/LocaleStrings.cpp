// LocaleStrings: the string tables of one locale, read from data/localization/<locale>.json.
#include "engine/services/LocaleStrings.h"

#include <nlohmann/json.hpp>

#include "engine/services/Json.h"

namespace Engine {

// Loads one locale's tables from JSON and answers lookups by table and key. Loading reads the
// file, parses it and copies the usable entries into nested hash maps, so the JSON document is
// gone once Parse returns. Merge can then add further locales' entries, and the order of merging
// matters because the first text for a key wins.
std::optional<LocaleStrings> LocaleStrings::LoadFile(const std::filesystem::path& file,
                                                     std::string* error,
                                                     std::vector<std::string>* warnings) {
    const auto text = Json::ReadFile(file, error);
    if (!text) {
        return std::nullopt;
    }
    // The temporary source name lives until the call returns, which is enough because Parse only
    // copies it into messages.
    return Parse(*text, file.string(), error, warnings);
}

std::optional<LocaleStrings> LocaleStrings::Parse(std::string_view text, std::string_view source,
                                                  std::string* error,
                                                  std::vector<std::string>* warnings) {
    std::string parseError;
    const auto document = Json::ParseObject(text, &parseError);
    if (!document) {
        if (error != nullptr) {
            *error = std::string(source) + ": " + parseError;
        }
        return std::nullopt;
    }
    auto warn = [&](std::string message) {
        if (warnings != nullptr) {
            warnings->push_back(std::string(source) + ": " + std::move(message));
        }
    };
    LocaleStrings strings;
    for (const auto& [tableName, entries] : document->items()) {
        if (!entries.is_object()) {
            warn("table \"" + tableName + "\" is not an object; skipped");
            continue;
        }
        // The table is created before its entries are checked, so an empty one, or one whose
        // entries are all skipped, still exists for HasTable.
        Table& table = strings.tables_[tableName];
        table.reserve(entries.size());
        for (const auto& [key, value] : entries.items()) {
            if (!value.is_string()) {
                warn("entry \"" + key + "\" of table \"" + tableName + "\" is not a text; skipped");
                continue;
            }
            table.insert_or_assign(key, value.get<std::string>());
        }
    }
    return strings;
}

void LocaleStrings::Merge(const LocaleStrings& other, std::string_view source,
                          std::vector<std::string>* warnings) {
    for (const auto& [tableName, entries] : other.tables_) {
        Table& table = tables_[tableName];
        for (const auto& [key, text] : entries) {
            // emplace leaves an existing entry untouched and reports false, even when both texts
            // are equal. If "Common_Retry" is "Retry" here and "Again" in other, "Retry" stays and
            // one warning is added.
            if (!table.emplace(key, text).second && warnings != nullptr) {
                warnings->push_back(std::string(source) + ": entry \"" + key + "\" of table \"" +
                                    tableName + "\" is already defined; the first text is kept");
            }
        }
    }
}

// The returned pointer survives a later Merge, since unordered_map does not move its elements when
// it grows and Merge replaces none. It ends with the entry's owner.
const std::string* LocaleStrings::Find(std::string_view table, std::string_view key) const {
    const auto foundTable = tables_.find(table);
    if (foundTable == tables_.end()) {
        return nullptr;
    }
    const auto foundEntry = foundTable->second.find(key);
    return foundEntry != foundTable->second.end() ? &foundEntry->second : nullptr;
}

bool LocaleStrings::HasTable(std::string_view table) const {
    return tables_.contains(table);
}

// Sums the table sizes without visiting entries; those skipped while parsing or refused by Merge
// are not included.
std::size_t LocaleStrings::EntryCount() const {
    std::size_t count = 0;
    for (const auto& [name, table] : tables_) {
        count += table.size();
    }
    return count;
}

}  // namespace Engine
