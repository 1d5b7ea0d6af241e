// Json: parsing and forgiving typed reads over nlohmann's ordered_json.
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Helpers over the document model every JSON reader in the game uses, nlohmann's
/// `ordered_json` (member order is kept, which the save text relies on).
///
/// Parsing never throws: it gives nothing and an error text that says where the text broke, so a
/// damaged file or a garbage server answer becomes a clear console error and a fallback instead
/// of an exception far from its cause. The typed reads give the fallback when the object is not
/// an object, the key is missing or the value has another type; use them for data whose absence
/// is normal (optional keys, forward-compatible files), and check `Find` when absence is an error.
class Json {
public:
    using Document = nlohmann::ordered_json;

    /// Parses any JSON text; nothing and error filled when it does not parse.
    static std::optional<Document> Parse(std::string_view text, std::string* error = nullptr);
    /// Parses a text whose top level must be an object.
    static std::optional<Document> ParseObject(std::string_view text, std::string* error = nullptr);
    /// Reads and parses a file whose top level must be an object; the error names the file.
    static std::optional<Document> LoadObjectFile(const std::filesystem::path& file,
                                                  std::string* error = nullptr);
    /// Reads a whole file as text; nothing and error filled when it cannot be read.
    static std::optional<std::string> ReadFile(const std::filesystem::path& file,
                                               std::string* error = nullptr);

    /// The member key of object, or null when object is no object or lacks the key.
    static const Document* Find(const Document& object, std::string_view key);
    /// A 32-bit integer member (a whole-valued float counts; out of range gives the fallback).
    static std::int32_t Int(const Document& object, std::string_view key,
                            std::int32_t fallback = 0);
    /// A 64-bit integer member.
    static std::int64_t Int64(const Document& object, std::string_view key,
                              std::int64_t fallback = 0);
    /// A number member as float.
    static float Float(const Document& object, std::string_view key, float fallback = 0.0f);
    /// A number member as double.
    static double Double(const Document& object, std::string_view key, double fallback = 0.0);
    /// A boolean member (true/false only; numbers are not read as flags here).
    static bool Bool(const Document& object, std::string_view key, bool fallback = false);
    /// A string member.
    static std::string String(const Document& object, std::string_view key,
                              std::string_view fallback = {});
    /// The string elements of an array member (other elements are skipped); empty otherwise.
    static std::vector<std::string> StringList(const Document& object, std::string_view key);
    /// Compact text of a document (no white space), as the wire formats want it.
    static std::string Compact(const Document& document);
    /// Indented text of a document (four spaces), for files people read.
    static std::string Pretty(const Document& document);
};

}  // namespace Engine
