// LocaleStrings: the string tables of one locale, read from data/localization/<locale>.json.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

/// Every string table of one locale: a file holding one JSON object whose members are tables
/// ("Default" and others), each an object from text key to translated text, e.g.
/// `{"Default": {"Common_Retry": "Retry"}}`. Lookups take string views and allocate nothing.
///
/// Loading is strict about the shape that matters and forgiving about the rest: a file that does
/// not parse or whose top level is not an object fails with an error naming the file; a table that
/// is not an object, or an entry that is not a text, is skipped with a warning, so one bad entry
/// does not cost the player every other translation.
class LocaleStrings {
public:
    /// Reads a locale file; nothing and error filled when it cannot be read or parsed. Problems
    /// that only skip parts of the file are added to warnings when given.
    static std::optional<LocaleStrings> LoadFile(const std::filesystem::path& file,
                                                 std::string* error,
                                                 std::vector<std::string>* warnings = nullptr);
    /// The same from a text; source names it in messages.
    static std::optional<LocaleStrings> Parse(std::string_view text, std::string_view source,
                                              std::string* error,
                                              std::vector<std::string>* warnings = nullptr);

    /// Adds the tables and entries of other. An entry whose key this locale already has keeps
    /// its first text, and a warning naming source is added when warnings is given.
    void Merge(const LocaleStrings& other, std::string_view source,
               std::vector<std::string>* warnings = nullptr);

    /// The text of key in table, or null when the table or the entry is absent.
    const std::string* Find(std::string_view table, std::string_view key) const;
    /// Whether the table exists.
    bool HasTable(std::string_view table) const;
    /// Number of entries over all tables.
    std::size_t EntryCount() const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    using Table = std::unordered_map<std::string, std::string, Hash, std::equal_to<>>;

    std::unordered_map<std::string, Table, Hash, std::equal_to<>> tables_;
};

}  // namespace Engine
