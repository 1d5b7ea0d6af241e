// LangPanel: switches the game's language and remembers the choice.
#include "lobby/account/LangPanel.h"

#include "engine/core/Log.h"
#include "engine/services/Localization.h"
#include "engine/services/Preferences.h"
#include "framework/events/BusEvents.h"

namespace Quarn::Lobby {

// Walks the localization's own locale list, logging each code up to the match, and acts only on an
// exact, case-sensitive match, so "EN" does not select "en".
void LangPanel::OnSelectLang(const std::string& localeCode) {
    if (localization == nullptr) {
        Engine::Log::Error("LangPanel: no localization service");
        return;
    }
    for (const Engine::LocaleInfo& locale : localization->Locales()) {
        Engine::Log::Info("Identifier.Code: {}", locale.code);
        if (locale.code != localeCode) {
            continue;
        }
        // Switching comes before storing, so a locale that fails to load is neither remembered nor
        // announced, and the panel stays open for another choice.
        if (!localization->SetSelectedLocale(localeCode)) {
            Engine::Log::Error("LangPanel: locale {} could not be loaded", localeCode);
            return;
        }
        if (preferences != nullptr) {
            preferences->SetString("selected_locale", localeCode);
            preferences->Save();
        }
        Bus::Send<Bus::OnLangChanged>();
        ClosePanel();
        return;
    }
}

}  // namespace Quarn::Lobby
