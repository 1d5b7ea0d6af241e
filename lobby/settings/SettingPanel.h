// SettingPanel: the device's settings, the account's id and the app's links.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/panels/UIPanel.h"

namespace Engine {
class Browser;
class Clipboard;
class Localization;
class Preferences;
class Text;
}  // namespace Engine
namespace Quarn::Common {
class GameSaveManager;
}  // namespace Quarn::Common
namespace Quarn::Lobby {
class LobbyStepStoreReview;
}

namespace Quarn::UI {

/// Effects, frame rate, music, sound, vibration and quality are preferences of the device,
/// applied at once (the frame rate and the mutes) and written to the store at once, so they
/// hold across a restart; every enabling shows what is stored. The panel also shows the
/// player id (copied without dashes), the version and the language, and opens the privacy,
/// terms and store pages (http and https links only). The developers' delete-everything
/// action exists only in builds with debug controls: elsewhere it has no control and refuses.
class SettingPanel : public UIPanel {
public:
#ifdef NDEBUG
    static constexpr bool kDebugBuild = false;
#else
    static constexpr bool kDebugBuild = true;
#endif
    /// Whether the debug controls (the delete action) work; a release build never has them.
    static inline bool debugControls = kDebugBuild;

    Engine::Ref<Engine::SceneObject> m_vfxBtnOn, m_vfxBtnOff;
    Engine::Ref<Engine::SceneObject> m_fpsBtn30, m_fpsBtn60;
    Engine::Ref<Engine::SceneObject> m_musicBtnOn, m_musicBtnOff;
    Engine::Ref<Engine::SceneObject> m_soundBtnOn, m_soundBtnOff;
    Engine::Ref<Engine::SceneObject> m_vibrationBtnOn, m_vibrationBtnOff;
    std::vector<Engine::Ref<Engine::SceneObject>> m_qualityBtns;
    Engine::Ref<Engine::Text> m_langBtnText;
    Engine::Ref<Engine::Text> m_playerID;
    Engine::Ref<Engine::Text> m_version;
    Engine::Ref<Engine::SceneObject> m_transfer;
    /// Where the id is copied to (the panel's own when null).
    Engine::Clipboard* clipboard = nullptr;
    /// The app's preferences store the settings are kept in, and the browser that opens the
    /// links, set by the panel's template (none: nothing is stored, no link opens).
    Engine::Preferences* preferences = nullptr;
    Engine::Browser* browser = nullptr;
    /// The app's localization whose locale the language control shows, and the app root's save
    /// keeper the debug delete clears, set by the panel's template (none: no language shows,
    /// no save is cleared).
    Engine::Localization* localization = nullptr;
    Engine::Ref<Common::GameSaveManager> keeper;

    SettingPanel();
    ~SettingPanel() override;

    void OnClickVFX(bool isOn);
    void OnClickFPS(int fps);
    void OnClickMusic(bool isOn);
    void OnClickSound(bool isOn);
    void OnClickVibration(bool isOn);
    void OnClickQuality(int level);
    void OnClickLang();
    void OnClickPrivacy();
    void OnClickTerms();
    void OnClickUserID();
    void OnClickReview();
    void OnOpenStore();
    void OnTransferData();
    void OnClickDeleteData();

    void UpdateVFX(bool isOn);
    void UpdateFPS(int fps);
    void UpdateMusic(bool isOn);
    void UpdateSound(bool isOn);
    void UpdateVibration(bool isOn);
    void UpdateQualityLevel(int level);
    void UpdateLang(Event::EventArgs& args);

    /// The language's name as the panel shows it.
    static std::string LanguageName(const std::string& cultureName);
    /// The text copied for a user id: without its dashes.
    static std::string ShownUserId(std::string id);
    /// What the delete dialog's yes does: the save and every preference go, and the app quits.
    void DeleteAllAndQuit();

    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnOpenPanel() override;

private:
    /// Shows every stored value afresh and listens for language changes.
    void ShowStored();
    Engine::Preferences* Prefs() const;
    void SetPref(const char* key, int value);
    void OpenLink(const char* name, const std::string* url);

    std::unique_ptr<Engine::Clipboard> ownClipboard_;
    std::unique_ptr<Lobby::LobbyStepStoreReview> review_;
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::UI
