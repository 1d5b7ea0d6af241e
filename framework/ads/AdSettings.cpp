// AdSettings: the advertisement account values of a deployment, read from data/online/ads.json.
#include "framework/ads/AdSettings.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/services/Json.h"

namespace Quarn::Main {

namespace {

// Turns a small JSON text into an AdSettings value, starting from the defaults and overwriting
// only what passes its check. DefaultFilePath and FilePath locate the file, LoadFile reads it
// whole, and FromJsonText parses and validates it. Problems with the content are logged under the
// source name, and a usable value still comes back.
constexpr const char* kAdUnitKey = "rewarded_ad_unit_id";
constexpr const char* kTestDevicesKey = "consent_test_device_ids";

}  // namespace

AdSettings AdSettings::FromJsonText(std::string_view text, std::string_view source) {
    AdSettings settings;
    std::string error;
    std::optional<nlohmann::ordered_json> parsed = Engine::Json::Parse(text, &error);
    if (!parsed) {
        Engine::Log::Error("AdSettings: {} is no JSON ({}); using the default ad settings", source,
                           error);
        return settings;
    }
    const nlohmann::ordered_json json = std::move(*parsed);
    if (!json.is_object()) {
        Engine::Log::Error("AdSettings: {} is no JSON object; using the default ad settings",
                           source);
        return settings;
    }
    // Members are judged one by one, so a bad one does not cost the other. With an ad unit id of 5
    // and the device list ["A"], the id stays "quarn-local-rewarded" and the list becomes just
    // "A". A key that is absent keeps its default without a message.
    for (const auto& [key, value] : json.items()) {
        if (key == kAdUnitKey) {
            if (value.is_string() && !value.get<std::string>().empty()) {
                settings.adUnitId = value.get<std::string>();
            } else {
                Engine::Log::Error(
                    "AdSettings: {}: \"{}\" must be a non-empty text; keeping \"{}\"", source, key,
                    settings.adUnitId);
            }
        } else if (key == kTestDevicesKey) {
            // The array test comes first, so elements are looked at only in a real list. One bad
            // element rejects the whole list: ["A", 5] keeps both default devices. An empty list
            // passes, since all_of is true for no elements, and leaves no test devices.
            const bool allTexts =
                value.is_array() && std::all_of(value.begin(), value.end(), [](const auto& id) {
                    return id.is_string() && !id.template get<std::string>().empty();
                });
            if (allTexts) {
                // The list replaces the defaults; it is not appended to them.
                settings.consentTestDeviceIds = value.get<std::vector<std::string>>();
            } else {
                Engine::Log::Error(
                    "AdSettings: {}: \"{}\" must be a list of non-empty texts; keeping the "
                    "default test devices",
                    source, key);
            }
        } else {
            Engine::Log::Warning("AdSettings: {}: unknown key \"{}\" ignored", source, key);
        }
    }
    return settings;
}

AdSettings AdSettings::LoadFile(const std::filesystem::path& file) {
    // Binary mode hands the parser the bytes as stored, without line-end translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Engine::Log::Error("AdSettings: {} cannot be read; using the default ad settings",
                           file.string());
        return AdSettings{};
    }
    std::ostringstream text;
    // For an empty file this insertion sets the fail bit of text only; str() still works and the
    // empty text goes on to the parser.
    text << in.rdbuf();
    return FromJsonText(text.str(), file.string());
}

std::filesystem::path AdSettings::FilePath(const std::filesystem::path& dataFolder) {
    return dataFolder / "online" / "ads.json";
}

std::filesystem::path AdSettings::DefaultFilePath() {
    // The fixed relative part comes from FilePath, so a caller with its own data folder and the
    // running game look in the same place below it.
    return FilePath(
        Engine::DataFolder::FromEnvironment(std::filesystem::path(QUARN_SOURCE_DIR) / "data")
            .Root());
}

}  // namespace Quarn::Main
