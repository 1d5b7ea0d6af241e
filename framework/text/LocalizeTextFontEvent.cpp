// LocalizeTextFontEvent: hands a text label the font of the selected language.
#include "framework/text/LocalizeTextFontEvent.h"

#include "engine/core/Log.h"
#include "engine/services/Localization.h"

namespace Quarn::Localization {

void LocalizeTextFontEvent::OnStart() {
    // From here on OnEnable may follow the locale itself; this first time it is done here.
    started_ = true;
    Follow();
}

void LocalizeTextFontEvent::OnEnable() {
    // The first enabling comes with AddComponent, before the placer has set the references.
    if (started_) {
        // OnDisable removed the handler, so it is added again, and the font is raised anew because
        // the locale may have changed meanwhile.
        Follow();
    }
}

void LocalizeTextFontEvent::Follow() {
    if (LocalizedTextFont == nullptr) {
        Engine::Log::Error("LocalizeTextFontEvent on '{}' has no font configuration",
                           GetSceneObject().Name());
        return;
    }
    if (localization != nullptr) {
        localization->LocaleChanged.Add(this, &LocalizeTextFontEvent::OnLocaleChanged);
        subscribed_ = true;
        // The event reports only later changes, so the present locale is raised directly.
        Raise(localization->SelectedLocale());
    } else {
        Raise(LocalizedTextFont->FallbackLocale());
    }
}

void LocalizeTextFontEvent::OnDisable() {
    // Follow may not have subscribed, for instance without a service.
    if (subscribed_ && localization != nullptr) {
        localization->LocaleChanged.Remove(this, &LocalizeTextFontEvent::OnLocaleChanged);
    }
    subscribed_ = false;
}

void LocalizeTextFontEvent::OnLocaleChanged(const std::string& locale) {
    Raise(locale);
}

void LocalizeTextFontEvent::Raise(const std::string& locale) {
    // Set before the listeners run, so Current() already gives them the new font.
    current_ = &LocalizedTextFont->FontFor(locale);
    OnUpdateAsset.Invoke(*current_);
}

}  // namespace Quarn::Localization
