// JsonReply: writes JSON replies and reads JSON request bodies for the HTTP routes.
#include "tools/server/JsonReply.h"

#include <httplib.h>

#include <limits>
#include <nlohmann/json.hpp>

namespace Quarn::Tools {

void JsonReply::Send(httplib::Response& res, int status, const nlohmann::ordered_json& value) {
    res.status = status;
    // Replacing invalid UTF-8 keeps a stored odd byte from turning a reply into an exception.
    res.set_content(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                    "application/json; charset=utf-8");
}

void JsonReply::Error(httplib::Response& res, int status, const std::string& message) {
    nlohmann::ordered_json body;
    body["error"] = message;
    Send(res, status, body);
}

std::optional<nlohmann::json> JsonReply::ParseObject(const std::string& body) {
    // No request of the protocol nests deeper than a few levels; a deeper body is refused before
    // a document is built (each level costs a node and, in printing, a stack frame).
    constexpr int kMaxDepth = 32;
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > kMaxDepth) {
                return std::nullopt;
            }
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        }
    }
    nlohmann::json value = nlohmann::json::parse(body, nullptr, false);
    if (value.is_discarded() || !value.is_object()) {
        return std::nullopt;
    }
    return value;
}

bool JsonReply::Text(const nlohmann::json& object, const char* key, std::string& out) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool JsonReply::Int32(const nlohmann::json& object, const char* key, int& out) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) {
        return false;
    }
    const auto value = it->get<std::int64_t>();
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > std::numeric_limits<int>::max()) {
        return false;
    }
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

}  // namespace Quarn::Tools
