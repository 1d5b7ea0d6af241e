// FontConfig: the font assets text is drawn with, and which one each language uses.
#include "framework/text/FontConfig.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "engine/core/Log.h"

namespace Quarn::Localization {

namespace {

using Json = nlohmann::json;

// Reads the font configuration and answers which font asset a locale is drawn with. Load turns a
// file into text for Parse, which reads the assets first because the locale table is checked
// against their names. FontFor then tries the locale, its language, the fallback locale and last
// the built-in asset, which the constructor puts at the front of the list before anything is read.
constexpr const char* kBuiltInName = "EngineDefault";

FontAsset BuiltIn() {
    return FontAsset{kBuiltInName, Engine::FontLibrary::Paths{}};
}

// A text member, or `fallback` (with a console error naming the place) when it is no text.
std::string TextMember(const Json& object, const char* key, const std::string& fallback,
                       std::string_view where) {
    const auto it = object.find(key);
    if (it == object.end()) {
        return fallback;
    }
    if (!it->is_string()) {
        Engine::Log::Error("{}: '{}' is not a text; using '{}'", where, key, fallback);
        return fallback;
    }
    return it->get<std::string>();
}

// One bad entry is left out alone, while a missing or wrong "fontAssets" gives an empty list, so
// that the caller keeps just the built-in asset. The font files themselves are not opened or
// looked for here.
std::vector<FontAsset> ReadAssets(const Json& root, std::string_view source) {
    std::vector<FontAsset> assets;
    const auto list = root.find("fontAssets");
    if (list == root.end() || !list->is_object()) {
        Engine::Log::Error("{}: 'fontAssets' is not an object; using the engine's fonts", source);
        return assets;
    }
    const Engine::FontLibrary::Paths defaults;
    for (const auto& [name, files] : list->items()) {
        const std::string where = std::string(source) + ": font asset '" + name + "'";
        if (!files.is_object()) {
            Engine::Log::Error("{} is not an object; it is left out", where);
            continue;
        }
        FontAsset asset{name, {}};
        asset.paths.regular = TextMember(files, "regular", defaults.regular, where);
        // Bold falls back to this asset's own regular face, not to the engine's bold, so an asset
        // that sets just "regular" keeps one typeface for both. This needs regular to be read
        // first.
        asset.paths.bold = TextMember(files, "bold", asset.paths.regular, where);
        asset.paths.fallback = TextMember(files, "fallback", defaults.fallback, where);
        assets.push_back(std::move(asset));
    }
    return assets;
}

// The list is optional, so its absence is silent, while a wrong type is logged. The asset name of
// a setting is not compared with the loaded assets.
std::vector<FontSetting> ReadSettings(const Json& root, std::string_view source) {
    std::vector<FontSetting> settings;
    const auto list = root.find("fontSettingList");
    if (list == root.end()) {
        return settings;
    }
    if (!list->is_array()) {
        Engine::Log::Error("{}: 'fontSettingList' is not an array; it is left out", source);
        return settings;
    }
    for (const Json& entry : *list) {
        if (!entry.is_object()) {
            Engine::Log::Error("{}: a font setting is not an object; it is left out", source);
            continue;
        }
        FontSetting setting;
        setting.fontAsset = TextMember(entry, "fontAsset", "", source);
        if (const auto files = entry.find("characterFile");
            files != entry.end() && files->is_array()) {
            for (const Json& file : *files) {
                if (file.is_string()) {
                    setting.characterFile.push_back(file.get<std::string>());
                }
            }
        }
        settings.push_back(std::move(setting));
    }
    return settings;
}

}  // namespace

FontConfig::FontConfig() : assets_{BuiltIn()} {}

FontConfig FontConfig::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Engine::Log::Error("The font configuration {} cannot be opened; using the engine's fonts",
                           file.string());
        return FontConfig();
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

// The result starts as a default configuration, so each early return still carries the built-in
// asset and FontFor works on it.
FontConfig FontConfig::Parse(std::string_view text, std::string_view source) {
    FontConfig config;
    // The false argument turns exceptions off: bad syntax gives a discarded value, which the next
    // test catches.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Engine::Log::Error("The font configuration {} is no JSON object; using the engine's fonts",
                           source);
        return config;
    }
    // Authored assets go behind the built-in one, which must stay first because FontFor ends at
    // the front of the list. FindAsset takes the first match, so an authored asset that reuses the
    // built-in name is not found by it.
    for (FontAsset& asset : ReadAssets(root, source)) {
        config.assets_.push_back(std::move(asset));
    }
    config.fontSettingList = ReadSettings(root, source);
    const auto localized = root.find("LocalizedTextFont");
    if (localized == root.end() || !localized->is_object()) {
        Engine::Log::Error(
            "{}: 'LocalizedTextFont' is not an object; every language uses the "
            "engine's fonts",
            source);
        return config;
    }
    // Not checked against the locale table: a code with no entry there makes FontFor go on to the
    // built-in asset.
    config.fallbackLocale_ = TextMember(*localized, "fallbackLocale", "en", source);
    if (const auto locales = localized->find("locales");
        locales != localized->end() && locales->is_object()) {
        for (const auto& [locale, name] : locales->items()) {
            // Names are checked before they are stored, so the later FindAsset in AssetOfLocale
            // finds an asset for each stored locale. The built-in name is accepted too.
            if (!name.is_string() || config.FindAsset(name.get<std::string>()) == nullptr) {
                Engine::Log::Error(
                    "{}: the font of locale '{}' is no font asset; it uses the "
                    "fallback locale's",
                    source, locale);
                continue;
            }
            config.localeFonts_[locale] = name.get<std::string>();
        }
    } else {
        Engine::Log::Error("{}: 'LocalizedTextFont.locales' is not an object", source);
    }
    return config;
}

// The comparison is exact, including case. The pointer refers into assets_, so it must not be used
// after this configuration is gone.
const FontAsset* FontConfig::FindAsset(std::string_view name) const {
    for (const FontAsset& asset : assets_) {
        if (asset.name == name) {
            return &asset;
        }
    }
    return nullptr;
}

const FontAsset* FontConfig::AssetOfLocale(std::string_view locale) const {
    if (const auto it = localeFonts_.find(locale); it != localeFonts_.end()) {
        return FindAsset(it->second);
    }
    // Only the part before the first separator is tried: "zh-Hant-TW" is looked up whole and then
    // as "zh", but not as "zh-Hant". A code without a separator has no second try.
    const std::size_t dash = locale.find_first_of("-_");
    if (dash != std::string_view::npos) {
        if (const auto it = localeFonts_.find(locale.substr(0, dash)); it != localeFonts_.end()) {
            return FindAsset(it->second);
        }
    }
    return nullptr;
}

const FontAsset& FontConfig::FontFor(std::string_view locale) const {
    if (const FontAsset* own = AssetOfLocale(locale)) {
        return *own;
    }
    if (const FontAsset* fallback = AssetOfLocale(fallbackLocale_)) {
        return *fallback;
    }
    // The constructor fills this slot and Parse only appends, so there is an element to return
    // even when no locale was read.
    return assets_.front();
}

}  // namespace Quarn::Localization
