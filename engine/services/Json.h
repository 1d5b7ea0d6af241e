// Json: parsing and forgiving typed reads over nlohmann's ordered_json.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// The bounds a JSON text from outside (a server, another player, the disk) is read within.
struct JsonLimits {
    /// The biggest honest text (a played save, a table) is a few hundred kilobytes, while a
    /// document costs about ten times its text in memory.
    static constexpr std::size_t kDefaultMaxBytes = 8 * 1024 * 1024;
    /// The deepest honest text (a save's in-run record) nests about ten levels; printing,
    /// comparing and copying a document recurse once per level, so a hostile depth is refused
    /// before a document is built.
    static constexpr int kDefaultMaxDepth = 64;

    std::size_t maxBytes = kDefaultMaxBytes;
    int maxDepth = kDefaultMaxDepth;
};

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

    /// The largest text any reader parses, and the deepest nesting (see JsonLimits).
    static constexpr std::size_t kMaxTextBytes = JsonLimits::kDefaultMaxBytes;
    static constexpr int kMaxDepth = JsonLimits::kDefaultMaxDepth;
    using Limits = JsonLimits;

    /// Checks a text's size and nesting without building anything (strings are skipped, so a
    /// bracket inside one does not count): nothing when within the limits, else why not.
    static std::optional<std::string> CheckLimits(std::string_view text, Limits limits = {});
    /// Parses any JSON text within the limits; nothing and error filled when it does not parse
    /// or is too large or too deep.
    static std::optional<Document> Parse(std::string_view text, std::string* error = nullptr,
                                         Limits limits = {});
    /// Parses a text whose top level must be an object.
    static std::optional<Document> ParseObject(std::string_view text, std::string* error = nullptr,
                                               Limits limits = {});
    /// The start of an outside text for a console line or an operator message: at most
    /// maxBytes (never splitting a UTF-8 character), with the size of what was left out.
    static std::string Excerpt(std::string_view text, std::size_t maxBytes = 200);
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
