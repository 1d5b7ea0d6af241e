// FontConfig: the font assets text is drawn with, and which one each language uses.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/FontLibrary.h"

namespace Quarn::Localization {

/// A font asset of the text renderer: a name and the font files behind it (a primary face, its
/// bold face and a face for the characters the primary one lacks).
struct FontAsset {
    std::string name;
    Engine::FontLibrary::Paths paths;
};

/// One font asset with the text files whose characters it must contain (the string tables of
/// the languages drawn with it), so that authors can check a font against what it shows.
struct FontSetting {
    std::string fontAsset;
    std::vector<std::string> characterFile;
};

/// The font configuration (`data/config/font_config.json`): the font assets, the settings that
/// tie each to its character files (`fontSettingList`) and the localized font reference, a table
/// from locale code to font asset with the font of the fallback locale for every other language.
///
/// Lookup per language: the locale's own entry ("zh-TW"), else its language's ("zh"), else the
/// fallback locale's. Bad data never leaves text without a font: a missing or unreadable file,
/// or a name that refers to no font asset, is a console error and falls back to the engine's
/// own fonts (DejaVu Sans with the Droid fallback face).
class FontConfig {
public:
    /// Only the engine's own fonts, used for every language.
    FontConfig();

    /// Reads the configuration; any problem is reported and the affected part falls back.
    static FontConfig Load(const std::filesystem::path& file);
    /// Reads the configuration from text; `source` names it in console errors.
    static FontConfig Parse(std::string_view text, std::string_view source);

    /// The font asset a locale's text is drawn with.
    const FontAsset& FontFor(std::string_view locale) const;
    /// The font asset of that name, or null.
    const FontAsset* FindAsset(std::string_view name) const;
    /// The locale whose font every unlisted language uses.
    const std::string& FallbackLocale() const { return fallbackLocale_; }

    std::vector<FontSetting> fontSettingList;

private:
    const FontAsset* AssetOfLocale(std::string_view locale) const;

    std::vector<FontAsset> assets_;
    std::map<std::string, std::string, std::less<>> localeFonts_;
    std::string fallbackLocale_ = "en";
};

}  // namespace Quarn::Localization
