// LocalizeTextFontEvent: hands a text label the font of the selected language.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "framework/text/FontConfig.h"

namespace Engine {
class Localization;
}

namespace Quarn::Localization {

/// The event a label's font listeners hear, with the font asset to draw with.
using TextFontEvent = Engine::Event<const FontAsset&>;

/// Placed beside a text label: while enabled, it raises `OnUpdateAsset` with the font asset of
/// the selected locale (the localized font reference `LocalizedTextFont`, looked up in the font
/// configuration) once when enabled and again each time the localization service changes its
/// locale; the listeners assign that font to the label. Without a service it uses the
/// configuration's fallback locale. Main thread only.
class LocalizeTextFontEvent : public Engine::Component {
public:
    // --- set by whoever places it ---------------------------------------------------------
    /// The localization service whose locale it follows (null: the fallback locale).
    Engine::Localization* localization = nullptr;
    /// The localized font reference; must outlive the component.
    const FontConfig* LocalizedTextFont = nullptr;

    /// Raised with the font asset of the selected locale.
    TextFontEvent OnUpdateAsset;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The font asset last handed out, or null before the first.
    const FontAsset* Current() const { return current_; }

private:
    void Follow();
    void OnLocaleChanged(const std::string& locale);
    void Raise(const std::string& locale);

    const FontAsset* current_ = nullptr;
    bool subscribed_ = false;
    bool started_ = false;
};

}  // namespace Quarn::Localization
