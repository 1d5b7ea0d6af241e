// Json: parsing and forgiving typed reads over nlohmann's ordered_json.
#include "engine/services/Json.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Engine {

namespace {

// Turns JSON text into documents and reads members out of them, reporting bad input as an empty
// result or a fallback. A text passes the size and nesting scan before the parser sees it; loading
// a file puts the reading in front of that path and the file's name into the error. The typed
// reads go through Find, test the stored type and only then convert. Nothing is kept between
// calls, so results and error strings belong to the caller.
template <typename Integer>
std::optional<Integer> ReadInteger(const Json::Document* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->is_number_integer()) {
        // The parser stores a non-negative number as unsigned and a negative one as signed, so
        // each is range-checked in its own 64-bit type before the cast. Read as 32 bits,
        // 3000000000 exceeds 2147483647 and gives nothing instead of wrapping to a negative
        // number.
        if (value->is_number_unsigned()) {
            const auto number = value->get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(std::numeric_limits<Integer>::max())) {
                return std::nullopt;
            }
            return static_cast<Integer>(number);
        }
        const auto number = value->get<std::int64_t>();
        if (number < std::numeric_limits<Integer>::min() ||
            number > std::numeric_limits<Integer>::max()) {
            return std::nullopt;
        }
        return static_cast<Integer>(number);
    }
    if (value->is_number_float()) {
        // The upper bound is the negated minimum, a power of two that a double holds exactly; the
        // 64-bit maximum would round up to 2^63 and let that value reach an overflowing cast. For
        // 32 bits, 2147483647.0 passes and 2147483648.0 does not.
        const double number = value->get<double>();
        // Only whole numbers that fit: 2.0 is 2, while 2.5 or 1e300 are not integers.
        if (!std::isfinite(number) || std::trunc(number) != number ||
            number < static_cast<double>(std::numeric_limits<Integer>::min()) ||
            number >= -static_cast<double>(std::numeric_limits<Integer>::min())) {
            return std::nullopt;
        }
        return static_cast<Integer>(number);
    }
    return std::nullopt;
}

}  // namespace

// Counts brackets in one pass without matching their kinds, so a text such as [} passes here and
// is left for the parser to reject.
std::optional<std::string> Json::CheckLimits(std::string_view text, Limits limits) {
    if (text.size() > limits.maxBytes) {
        return fmt::format("the text is {} bytes, more than the {} a reader takes", text.size(),
                           limits.maxBytes);
    }
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and expose brackets behind it to the count.
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > limits.maxDepth) {
                return fmt::format("the text nests deeper than {} levels (at offset {})",
                                   limits.maxDepth, i);
            }
        } else if ((c == '}' || c == ']') && depth > 0) {
            // Reached only above zero: stray closing brackets would otherwise drive the count
            // negative and let later nesting go past the limit.
            --depth;
        }
    }
    return std::nullopt;
}

std::optional<Json::Document> Json::Parse(std::string_view text, std::string* error,
                                          Limits limits) {
    if (auto refused = CheckLimits(text, limits)) {
        if (error != nullptr) {
            *error = std::move(*refused);
        }
        return std::nullopt;
    }
    try {
        return Document::parse(text);
    } catch (const Document::exception& exception) {
        if (error != nullptr) {
            *error = exception.what();
        }
        return std::nullopt;
    }
}

std::optional<Json::Document> Json::ParseObject(std::string_view text, std::string* error,
                                                Limits limits) {
    auto document = Parse(text, error, limits);
    // A failed Parse has already filled error, so this branch is only for texts that parsed, such
    // as [1, 2].
    if (document && !document->is_object()) {
        if (error != nullptr) {
            *error = std::string("the top level is a ") + document->type_name() + ", not an object";
        }
        return std::nullopt;
    }
    return document;
}

std::optional<std::string> Json::ReadFile(const std::filesystem::path& file, std::string* error) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        if (error != nullptr) {
            *error = "cannot read " + file.string();
        }
        return std::nullopt;
    }
    // An empty file gives an empty string rather than a failure; it is the parser that refuses it
    // later.
    std::ostringstream text;
    text << stream.rdbuf();
    if (stream.bad()) {
        if (error != nullptr) {
            *error = "cannot read " + file.string();
        }
        return std::nullopt;
    }
    return std::move(text).str();
}

std::optional<Json::Document> Json::LoadObjectFile(const std::filesystem::path& file,
                                                   std::string* error) {
    auto text = ReadFile(file, error);
    if (!text) {
        return std::nullopt;
    }
    // ReadFile names the file in its own message, but ParseObject knows only the text, so its
    // message is caught here and prefixed.
    std::string parseError;
    auto document = ParseObject(*text, &parseError);
    if (!document && error != nullptr) {
        *error = file.string() + ": " + parseError;
    }
    return document;
}

// The pointer leads into object itself: it is valid only while object lives, and adding or
// removing members can invalidate it.
const Json::Document* Json::Find(const Document& object, std::string_view key) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(key);
    return found != object.end() ? &*found : nullptr;
}

std::int32_t Json::Int(const Document& object, std::string_view key, std::int32_t fallback) {
    return ReadInteger<std::int32_t>(Find(object, key)).value_or(fallback);
}

std::int64_t Json::Int64(const Document& object, std::string_view key, std::int64_t fallback) {
    return ReadInteger<std::int64_t>(Find(object, key)).value_or(fallback);
}

// Integers count as numbers too, so 2 reads as 2.0, while the string "2" gives the fallback.
float Json::Float(const Document& object, std::string_view key, float fallback) {
    const Document* value = Find(object, key);
    return value != nullptr && value->is_number() ? value->get<float>() : fallback;
}

double Json::Double(const Document& object, std::string_view key, double fallback) {
    const Document* value = Find(object, key);
    return value != nullptr && value->is_number() ? value->get<double>() : fallback;
}

bool Json::Bool(const Document& object, std::string_view key, bool fallback) {
    const Document* value = Find(object, key);
    return value != nullptr && value->is_boolean() ? value->get<bool>() : fallback;
}

std::string Json::String(const Document& object, std::string_view key, std::string_view fallback) {
    const Document* value = Find(object, key);
    return value != nullptr && value->is_string() ? value->get<std::string>()
                                                  : std::string(fallback);
}

std::vector<std::string> Json::StringList(const Document& object, std::string_view key) {
    std::vector<std::string> list;
    const Document* value = Find(object, key);
    if (value == nullptr || !value->is_array()) {
        return list;
    }
    for (const auto& element : *value) {
        if (element.is_string()) {
            list.push_back(element.get<std::string>());
        }
    }
    return list;
}

std::string Json::Compact(const Document& document) {
    return document.dump(-1, ' ', false, Document::error_handler_t::replace);
}

std::string Json::Excerpt(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return std::string(text);
    }
    // text[cut] is the first byte left out, and it exists because the text is longer than
    // maxBytes. For the four bytes of "aéb" and maxBytes 2, text[2] is the second byte of é, so
    // cut drops to 1 and the result is "a... (3 more bytes)".
    std::size_t cut = maxBytes;
    // Step back over continuation bytes so that the excerpt stays valid UTF-8.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return fmt::format("{}... ({} more bytes)", text.substr(0, cut), text.size() - cut);
}

std::string Json::Pretty(const Document& document) {
    return document.dump(4, ' ', false, Document::error_handler_t::replace);
}

}  // namespace Engine
