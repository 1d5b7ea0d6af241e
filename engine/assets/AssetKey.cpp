// AssetKey: the one check that an asset key names a file inside its data folder.
#include "engine/assets/AssetKey.h"

#include <string>

namespace Engine {

// Reads the key once, closing a part at each '/' and at the end, and stops at the first broken
// rule.
bool AssetKey::IsValid(std::string_view key) {
    if (key.empty() || key.size() > kMaxLength || key.front() == '/' || key.back() == '/') {
        return false;
    }
    std::size_t partStart = 0;
    for (std::size_t i = 0; i <= key.size(); ++i) {
        // The loop runs one step past the last character to close the final part; testing the size
        // first keeps key[i] in range.
        if (i == key.size() || key[i] == '/') {
            const std::string_view part = key.substr(partStart, i - partStart);
            // Whole parts are compared, so "a/../b" is refused while "a..b" passes.
            if (part.empty() || part == "." || part == "..") {
                return false;
            }
            partStart = i + 1;
            continue;
        }
        const char c = key[i];
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == ' ';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

std::optional<std::filesystem::path> AssetKey::Resolve(const std::filesystem::path& root,
                                                       std::string_view key,
                                                       std::string_view extension) {
    if (!IsValid(key)) {
        return std::nullopt;
    }
    // The extension is appended as text, so dots in the key survive: "icon.v2" becomes
    // "icon.v2.json".
    return root / (std::string(key) + std::string(extension));
}

}  // namespace Engine
