// JsonReply: writes JSON replies and reads JSON request bodies for the HTTP routes.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace httplib {
struct Response;
}

namespace Quarn::Tools {

/// The routes' common reply and body handling: replies are compact UTF-8 JSON with the
/// "application/json" type; errors are {"error": "..."} with a fitting status; bodies are read
/// as one JSON object or refused.
class JsonReply {
public:
    /// Sends value with the given HTTP status.
    static void Send(httplib::Response& res, int status, const nlohmann::ordered_json& value);
    /// Sends {"error": message} with the given HTTP status.
    static void Error(httplib::Response& res, int status, const std::string& message);
    /// The body as a JSON object, or nothing when it is not one.
    static std::optional<nlohmann::json> ParseObject(const std::string& body);
    /// Reads a text member; false when it is absent or not a text.
    static bool Text(const nlohmann::json& object, const char* key, std::string& out);
    /// Reads a 32-bit integer member; false when absent, not an integer or out of range.
    static bool Int32(const nlohmann::json& object, const char* key, int& out);
};

}  // namespace Quarn::Tools
