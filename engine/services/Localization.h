// Localization: the selected locale, its string tables and the locale list.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Event.h"
#include "engine/services/LocaleInfo.h"
#include "engine/services/LocaleStrings.h"

namespace Engine {

/// The localization service: the locales found in a folder (one `<code>.json` of string tables
/// each, normally data/localization), the selected one and its tables, and a readiness that
/// code running early can await.
///
/// A lookup of a key the selected locale lacks tries the fallback locale (English by default)
/// and then reports the key as absent; what to show then is the caller's choice. A locale file
/// that cannot be read or parsed is a console error: at start the next candidate is tried, on a
/// change the current locale stays. Readiness completes after `Initialize` whatever the outcome,
/// so nothing waits for ever on a broken file. Main thread only.
class Localization {
public:
    /// A service over the locale files in folder; nothing is read until `Initialize`.
    explicit Localization(std::filesystem::path folder);

    /// Finds the locales and selects preferred (when offered), else the fallback, else the first
    /// one; then becomes ready. False when no locale could be loaded.
    bool Initialize(std::string_view preferred = {});
    /// Whether `Initialize` has run.
    bool IsReady() const { return ready_; }
    /// Finishes once the service is ready (at once when it is).
    Task<void> WhenReady();

    /// The locales found, sorted by code.
    const std::vector<LocaleInfo>& Locales() const { return locales_; }
    /// The selected locale's code (empty before one was loaded).
    const std::string& SelectedLocale() const { return selected_; }
    /// Selects and loads a locale; raises `LocaleChanged` when it changed. False (and the
    /// current locale stays) when the code is unknown or its file is broken.
    bool SetSelectedLocale(std::string_view code);
    /// The locale used for keys the selected one lacks; empty for none.
    void SetFallbackLocale(std::string code);

    /// The text of key in table for the selected locale (or the fallback), or nothing when
    /// absent. The view stays valid until the selected locale changes.
    std::optional<std::string_view> Find(std::string_view key,
                                         std::string_view table = "Default") const;

    /// The name of a locale code in its own language (the code itself when unknown).
    static std::string NativeNameOf(std::string_view code);

    /// Raised with the new code after the selected locale changed.
    Event<const std::string&> LocaleChanged;

private:
    std::optional<LocaleStrings> Load(std::string_view code) const;
    void MergeFragments(LocaleStrings& strings, std::string_view code,
                        std::vector<std::string>& warnings) const;
    bool Offers(std::string_view code) const;
    void LoadFallback();

    std::filesystem::path folder_;
    std::vector<LocaleInfo> locales_;
    std::string selected_;
    std::optional<LocaleStrings> strings_;
    std::string fallbackCode_ = "en";
    std::optional<LocaleStrings> fallbackStrings_;
    bool ready_ = false;
    TaskCompletionSource<void> readiness_;
};

}  // namespace Engine
