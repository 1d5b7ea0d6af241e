// ConfigHost: serves the remote configuration files (server.config, the gift file) from a folder.
#include "tools/server/ConfigHost.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Quarn::Tools {
namespace {

// Turns a requested file name into the text to send. Serve checks the name first, then reads the
// file from the folder and fills in the placeholders on a copy in memory, so the file on disk
// keeps them. A refused name and an unreadable file both give an empty result.
bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The value as it may stand between the quotes of a JSON string.
std::string JsonEscaped(const std::string& value) {
    // dump() adds the outer quotes, which the file already has around its placeholder: a"b becomes
    // "a\"b", 6 characters, and the middle 4 are kept.
    const std::string quoted = nlohmann::json(value).dump();
    return quoted.substr(1, quoted.size() - 2);
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not expanded again.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

ConfigHost::ConfigHost(std::string folder, std::string serverUrl, std::string token)
    : folder_(std::move(folder)), serverUrl_(std::move(serverUrl)), token_(std::move(token)) {}

bool ConfigHost::IsServableName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name[0] == '.') {
        return false;
    }
    // Slashes and backslashes fail this test, so a name cannot lead into another folder; the
    // leading-dot check above already refuses "..".
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return EndsWith(name, ".config") || EndsWith(name, ".json");
}

std::optional<std::string> ConfigHost::Serve(const std::string& name) const {
    if (!IsServableName(name)) {
        return std::nullopt;
    }
    const std::filesystem::path path = std::filesystem::path(folder_) / name;
    std::error_code error;
    // With the error argument, a failed lookup gives false instead of throwing.
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::string body = text.str();
    ReplaceAll(body, "{{server_url}}", JsonEscaped(serverUrl_));
    ReplaceAll(body, "{{token}}", JsonEscaped(token_));
    return body;
}

}  // namespace Quarn::Tools
