// Localization: the selected locale, its string tables and the locale list.
#include "engine/services/Localization.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// Finds the `<code>.json` files in one folder, loads the selected locale's string tables and
// answers key lookups from them, with a second set of fallback tables behind. Initialize builds
// the locale list first, because the fallback load and the choice of the selected locale both ask
// Offers, which reads that list. Load joins a main file and its fragments into one result and
// changes no member; its callers replace the selected tables only when it succeeds, so a failed
// change leaves the old texts in use. Find works on the tables in memory and reads no file.
struct KnownLocale {
    std::string_view code;
    std::string_view nativeName;
};

constexpr std::array<KnownLocale, 22> kKnownLocales = {{
    {"ar", "العربية"},          {"de", "Deutsch"},       {"en", "English"},
    {"es", "Español"},          {"fr", "Français"},      {"hi", "हिन्दी"},
    {"id", "Bahasa Indonesia"}, {"it", "Italiano"},      {"ja", "日本語"},
    {"ko", "한국어"},           {"ms", "Bahasa Melayu"}, {"nl", "Nederlands"},
    {"pl", "Polski"},           {"pt", "Português"},     {"pt-BR", "Português (Brasil)"},
    {"ru", "Русский"},          {"th", "ไทย"},           {"tr", "Türkçe"},
    {"vi", "Tiếng Việt"},       {"zh-Hans", "简体中文"}, {"zh-Hant", "繁體中文"},
    {"uk", "Українська"},
}};

// A locale code is letters, digits and dashes; anything else in a file name is not a locale.
bool IsLocaleCode(std::string_view code) {
    // Sixteen characters is the longest code accepted, and underscores pass too. A dot does not,
    // so "en.old.json", whose stem is "en.old", stays out of the locale list.
    return !code.empty() && code.size() <= 16 && std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
}

}  // namespace

Localization::Localization(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::string Localization::NativeNameOf(std::string_view code) {
    // The match is exact and case-sensitive: "pt-BR" gives its native name, while "pt-br" falls
    // through and comes back unchanged. The table is not in sorted order, so a binary search would
    // not work here.
    for (const auto& known : kKnownLocales) {
        if (known.code == code) {
            return std::string(known.nativeName);
        }
    }
    return std::string(code);
}

bool Localization::Initialize(std::string_view preferred) {
    locales_.clear();
    std::error_code code;
    // The error_code overloads turn a missing folder into a loop that ends at once instead of an
    // exception. Each increment rewrites the code, so a failed file check skips that entry without
    // ending the scan.
    for (std::filesystem::directory_iterator entry(folder_, code), end; !code && entry != end;
         entry.increment(code)) {
        const auto& path = entry->path();
        if (path.extension() != ".json" || !entry->is_regular_file(code)) {
            continue;
        }
        const std::string localeCode = path.stem().string();
        if (IsLocaleCode(localeCode)) {
            locales_.push_back({localeCode, NativeNameOf(localeCode)});
        }
    }
    if (locales_.empty()) {
        Log::Error("Localization: no locale files (<code>.json) in {}", folder_.string());
    }
    // Directory order is unspecified. Sorting also fixes which locale is tried first when neither
    // the preferred one nor the fallback loads.
    std::sort(locales_.begin(), locales_.end(),
              [](const LocaleInfo& a, const LocaleInfo& b) { return a.code < b.code; });

    // This has to follow the scan, since a fallback that is not in the list yet would be skipped.
    LoadFallback();
    // With preferred "fr", fallback "en" and files de, en and fr, the order is fr, en, de, en, fr.
    // A repeated code is reached only when its first attempt failed.
    std::vector<std::string> candidates;
    if (!preferred.empty()) {
        candidates.emplace_back(preferred);
    }
    candidates.push_back(fallbackCode_);
    for (const auto& locale : locales_) {
        candidates.push_back(locale.code);
    }
    bool loaded = false;
    for (const auto& candidate : candidates) {
        if (!candidate.empty() && Offers(candidate)) {
            if (auto strings = Load(candidate)) {
                strings_ = std::move(strings);
                selected_ = candidate;
                loaded = true;
                break;
            }
        }
    }
    if (!loaded && !preferred.empty() && !Offers(preferred)) {
        Log::Warning("Localization: the locale \"{}\" is not offered", preferred);
    }

    // Set before the result, so code resumed by the completion already sees IsReady() return true.
    ready_ = true;
    readiness_.SetResult();
    return loaded;
}

Task<void> Localization::WhenReady() {
    if (ready_) {
        return CompletedTask();
    }
    return readiness_.GetTask();
}

bool Localization::Offers(std::string_view code) const {
    return std::any_of(locales_.begin(), locales_.end(),
                       [code](const LocaleInfo& locale) { return locale.code == code; });
}

// Each subsystem keeps its texts in its own file beside the locale's main file
// (<code>/<name>.json), so that they can be written and reviewed apart; they are merged in name
// order. A fragment that cannot be read costs only its own texts.
void Localization::MergeFragments(LocaleStrings& strings, std::string_view code,
                                  std::vector<std::string>& warnings) const {
    const std::filesystem::path folder = folder_ / std::string(code);
    std::error_code failed;
    // A locale without a fragment folder is normal, so this returns without a warning.
    if (!std::filesystem::is_directory(folder, failed)) {
        return;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, failed)) {
        if (entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::string error;
        const auto fragment = LocaleStrings::LoadFile(file, &error, &warnings);
        if (!fragment) {
            Log::Error("Localization: cannot load {}: {}", file.string(), error);
            continue;
        }
        strings.Merge(*fragment, file.string(), &warnings);
    }
}

// Fragments are read only after the main file has loaded; a folder of fragments alone does not
// make a locale. Warnings from the main file and the fragments share one list and are logged even
// when the load fails.
std::optional<LocaleStrings> Localization::Load(std::string_view code) const {
    std::string error;
    std::vector<std::string> warnings;
    auto strings =
        LocaleStrings::LoadFile(folder_ / (std::string(code) + ".json"), &error, &warnings);
    if (strings) {
        MergeFragments(*strings, code, warnings);
    }
    for (const auto& warning : warnings) {
        Log::Warning("Localization: {}", warning);
    }
    if (!strings) {
        Log::Error("Localization: cannot load the locale \"{}\": {}", code, error);
    }
    return strings;
}

void Localization::LoadFallback() {
    // Dropping the old tables first keeps a former fallback from answering lookups when the new
    // code is empty or not offered.
    fallbackStrings_.reset();
    if (!fallbackCode_.empty() && Offers(fallbackCode_)) {
        fallbackStrings_ = Load(fallbackCode_);
    }
}

// Before Initialize this only records the code, because the locale list is still empty; Initialize
// then loads the tables.
void Localization::SetFallbackLocale(std::string code) {
    fallbackCode_ = std::move(code);
    LoadFallback();
}

bool Localization::SetSelectedLocale(std::string_view code) {
    // Selecting the current locale again neither reloads its files nor raises the event.
    if (code == selected_ && strings_) {
        return true;
    }
    if (!Offers(code)) {
        Log::Warning("Localization: the locale \"{}\" is not offered; keeping \"{}\"", code,
                     selected_);
        return false;
    }
    auto strings = Load(code);
    if (!strings) {
        return false;
    }
    strings_ = std::move(strings);
    selected_ = std::string(code);
    // Raised last, so a handler that calls Find gets the new texts.
    LocaleChanged.Invoke(selected_);
    return true;
}

std::optional<std::string_view> Localization::Find(std::string_view key,
                                                   std::string_view table) const {
    if (strings_) {
        if (const std::string* text = strings_->Find(table, key)) {
            return std::string_view(*text);
        }
    }
    // When the selected locale is itself the fallback, a second search would only repeat the
    // first. With "de" selected and "en" as fallback, a key found only in "en" yields the English
    // text.
    if (fallbackStrings_ && selected_ != fallbackCode_) {
        if (const std::string* text = fallbackStrings_->Find(table, key)) {
            return std::string_view(*text);
        }
    }
    return std::nullopt;
}

}  // namespace Engine
