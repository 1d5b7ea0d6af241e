// SettingPanel: the device's settings, the account's id and the app's links.
#include "lobby/settings/SettingPanel.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Application.h"
#include "engine/services/Browser.h"
#include "engine/services/Clipboard.h"
#include "engine/services/Localization.h"
#include "engine/services/Preferences.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "framework/dialogs/DialogButtonSetting.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/MainConfig.h"
#include "framework/online/S3ConfigManager.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "lobby/startup/LobbyStepStoreReview.h"

namespace Quarn::UI {
namespace {

using Localization::QuarnLocalization;

// An unset or already destroyed object is skipped, so a template may leave out any control without
// a check at the call.
void Show(const Engine::Ref<Engine::SceneObject>& object, bool shown) {
    if (Engine::SceneObject* live = object.Get()) {
        live->SetActive(shown);
    }
}

// Null when the configuration manager does not exist, so each caller tests the pointer before
// reading a field.
const Network::MainConfig* Config() {
    return Network::S3ConfigManager::IsExist()
               ? Network::S3ConfigManager::Instance()->GetMainConfig()
               : nullptr;
}

}  // namespace

SettingPanel::SettingPanel() = default;
// Defined here, where the included headers make Clipboard and LobbyStepStoreReview complete types;
// a unique_ptr can only destroy a complete type.
SettingPanel::~SettingPanel() = default;

Engine::Preferences* SettingPanel::Prefs() const {
    return preferences;
}

// Saves straight after the write, so a choice does not wait for a later save. Without a
// preferences object nothing is stored, yet the callers still redraw their buttons.
void SettingPanel::SetPref(const char* key, int value) {
    if (Engine::Preferences* prefs = Prefs()) {
        prefs->SetInt(key, value);
        prefs->Save();
    }
}

void SettingPanel::OnEnable() {
    ShowStored();
}

void SettingPanel::OnOpenPanel() {
    // The template's first enabling comes before its controls are set: an opening shows again.
    ShowStored();
}

// Redraws the panel from the stored values and never writes them. It runs at enabling and again at
// opening, so each step must bear repeating.
void SettingPanel::ShowStored() {
    const Network::MainConfig* config = Config();
    // Without a configuration the transfer control stays hidden.
    Show(m_transfer, config != nullptr && config->transfer_enable());
    Engine::Preferences* prefs = Prefs();
    // The fallback serves both a key never stored and a panel without preferences.
    auto read = [prefs](const char* key, int fallback) {
        return prefs != nullptr ? prefs->GetInt(key, fallback) : fallback;
    };
    UpdateVFX(read("VFXOn", 1) == 1);
    const int fps = read("FPS", 60);
    Engine::Log::Info("FPS: {}", fps);
    UpdateFPS(fps);
    // The two audio keys store mute, the opposite of what the buttons show: a stored MusicMute of
    // 1 makes 1 == 0 false and shows the off button, while the fallback 0 shows on.
    UpdateMusic(read("MusicMute", 0) == 0);
    UpdateSound(read("SoundMute", 0) == 0);
    UpdateVibration(read("VibrationOn", 1) == 1);
    UpdateQualityLevel(read("QualityLevel", 2));
    // The handler takes its arguments by non-const reference, so the direct call needs a named,
    // empty object.
    Event::EventArgs none;
    UpdateLang(none);
    if (Engine::Text* version = m_version.Get()) {
        version->SetText(std::string(Engine::Application::VersionText()));
    }
    if (Engine::Text* id = m_playerID.Get()) {
        const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
        id->SetText(ShownUserId(save != nullptr ? save->UserID.Value().value_or("") : ""));
    }
    // Cleared before adding because enabling and opening both come through here; otherwise the
    // second pass would leave the language handler subscribed twice.
    subscriptions_.Clear();
    subscriptions_.Add(Bus::Subscribe<Bus::OnLangChanged>(this, &SettingPanel::UpdateLang));
}

// While disabled the panel misses language changes; the next ShowStored reads the current locale
// again.
void SettingPanel::OnDisable() {
    subscriptions_.Clear();
}

void SettingPanel::OnClickVFX(bool isOn) {
    SetPref("VFXOn", isOn ? 1 : 0);
    UpdateVFX(isOn);
}

// Unlike ShowStored, which only marks the button, a click also applies the rate to the running
// world.
void SettingPanel::OnClickFPS(int fps) {
    SetPref("FPS", fps);
    GetWorld().SetTargetFrameRate(fps);
    UpdateFPS(fps);
}

// No key is written here: the audio manager gets the inverted flag, and the save comes after that
// call so that anything it put into the preferences is included.
void SettingPanel::OnClickMusic(bool isOn) {
    if (Audio::AudioManager::IsExist()) {
        Audio::AudioManager::Instance()->SetMusicMute(!isOn);
    }
    if (Engine::Preferences* prefs = Prefs()) {
        prefs->Save();
    }
    UpdateMusic(isOn);
}

void SettingPanel::OnClickSound(bool isOn) {
    if (Audio::AudioManager::IsExist()) {
        Audio::AudioManager::Instance()->SetSoundMute(!isOn);
    }
    if (Engine::Preferences* prefs = Prefs()) {
        prefs->Save();
    }
    UpdateSound(isOn);
}

void SettingPanel::OnClickVibration(bool isOn) {
    SetPref("VibrationOn", isOn ? 1 : 0);
    UpdateVibration(isOn);
}

void SettingPanel::OnClickQuality(int level) {
    SetPref("QualityLevel", level);
    UpdateQualityLevel(level);
}

void SettingPanel::OnClickLang() {
    Bus::Send<Bus::OpenLang>();
}

// A missing and an empty link are treated alike: a warning with the field's name, and nothing
// opens.
void SettingPanel::OpenLink(const char* name, const std::string* url) {
    if (url == nullptr || url->empty()) {
        Engine::Log::Warning("SettingPanel: the remote configuration names no {}", name);
        return;
    }
    Engine::Log::Info("Open url: {}", *url);
    // The link comes from outside: the browser opens only http and https ones.
    if (browser != nullptr) {
        browser->OpenUrl(*url);
    }
}

void SettingPanel::OnClickPrivacy() {
    const Network::MainConfig* config = Config();
    // Hands over a pointer to the configuration's own string, not a copy, or null when the field
    // is unset; OpenLink uses it only during the call.
    OpenLink("privacy_url",
             config != nullptr && config->privacy_url() ? &*config->privacy_url() : nullptr);
}

void SettingPanel::OnClickTerms() {
    const Network::MainConfig* config = Config();
    OpenLink("terms_url",
             config != nullptr && config->terms_url() ? &*config->terms_url() : nullptr);
}

void SettingPanel::OnOpenStore() {
    const Network::MainConfig* config = Config();
    OpenLink("store_url",
             config != nullptr && config->store_url() ? &*config->store_url() : nullptr);
}

// Works on its own copy, so the save keeps its dashes: "ab-12-cd" is shown as "ab12cd". Label and
// clipboard both use it, so the copied text matches the displayed one.
std::string SettingPanel::ShownUserId(std::string id) {
    std::erase(id, '-');
    return id;
}

void SettingPanel::OnClickUserID() {
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    Engine::Clipboard* target = clipboard;
    if (target == nullptr) {
        // Without a clipboard given from outside, one is made at the first click and kept for
        // later ones.
        if (!ownClipboard_) {
            ownClipboard_ = std::make_unique<Engine::Clipboard>();
        }
        target = ownClipboard_.get();
    }
    target->SetText(ShownUserId(save != nullptr ? save->UserID.Value().value_or("") : ""));
    Bus::Send<Bus::Toast>(QuarnLocalization::Get("Setting_PlayerID_Copy"));
}

void SettingPanel::OnClickReview() {
    if (Common::GameSave* save = Common::GameSaveManager::CurrentSave()) {
        // The review key leaves the tutorial record before the step starts, so the step finds no
        // earlier entry.
        std::erase(save->TutorialRecord, std::string(Lobby::LobbyStepStoreReview::appReviewKey));
    }
    // Held in a member because the detached task may outlast this method; the destroy token ties
    // it to the panel's life.
    review_ = std::make_unique<Lobby::LobbyStepStoreReview>(browser);
    review_->Execute(DestroyToken()).Detach();
}

void SettingPanel::OnTransferData() {
    Bus::Send<Bus::OpenTransferData>();
}

void SettingPanel::OnClickDeleteData() {
    if (!debugControls) {
        Engine::Log::Error("SettingPanel: deleting the data is a debug control; refused");
        return;
    }
    // The answer comes after this method has returned, when the panel may be gone; the buttons
    // therefore capture a Ref and test it instead of capturing this.
    Engine::Ref<SettingPanel> self = this;
    std::vector<Dialog::DialogButtonSetting> buttons;
    buttons.emplace_back(
        "好",
        [self](Dialog::UIDialog* dialog) {
            if (dialog != nullptr) {
                dialog->ClosePanel();
            }
            if (SettingPanel* live = self.Get()) {
                live->DeleteAllAndQuit();
            }
        },
        BuyButton::ButtonColor::Red);
    buttons.emplace_back(
        "不好",
        [](Dialog::UIDialog* dialog) {
            if (dialog != nullptr) {
                dialog->ClosePanel();
            }
        },
        BuyButton::ButtonColor::Green);
    Dialog::DialogManager::Instance()
        ->Show("刪除存檔", "(Debug功能)\n你確定要刪除存檔嗎?", std::move(buttons))
        .Detach();
}

void SettingPanel::DeleteAllAndQuit() {
    // Checked again at the deletion itself, so the rule holds whichever way this method is
    // reached.
    if (!debugControls) {
        Engine::Log::Error("SettingPanel: deleting the data is a debug control; refused");
        return;
    }
    if (Common::GameSaveManager* live = keeper.Get()) {
        live->ClearData();
    }
    GetWorld().RequestQuit();
}

void SettingPanel::UpdateVFX(bool isOn) {
    Show(m_vfxBtnOn, isOn);
    Show(m_vfxBtnOff, !isOn);
}

// Any rate other than 60 marks the 30 button, so exactly one of the two is selected.
void SettingPanel::UpdateFPS(int fps) {
    Show(m_fpsBtn60, fps == 60);
    Show(m_fpsBtn30, fps != 60);
}

void SettingPanel::UpdateMusic(bool isOn) {
    Show(m_musicBtnOn, isOn);
    Show(m_musicBtnOff, !isOn);
}

void SettingPanel::UpdateSound(bool isOn) {
    Show(m_soundBtnOn, isOn);
    Show(m_soundBtnOff, !isOn);
}

void SettingPanel::UpdateVibration(bool isOn) {
    Show(m_vibrationBtnOn, isOn);
    Show(m_vibrationBtnOff, !isOn);
}

// The level is an index from 0: level 2 marks the third button, and a level outside the list marks
// none.
void SettingPanel::UpdateQualityLevel(int level) {
    for (std::size_t i = 0; i < m_qualityBtns.size(); ++i) {
        Show(m_qualityBtns[i], static_cast<int>(i) == level);
    }
}

// Only these two exact codes have fixed names; any other, such as "zh-TW", gets the engine's
// native name.
std::string SettingPanel::LanguageName(const std::string& cultureName) {
    if (cultureName == "zh-Hans") {
        return "简体中文";
    }
    if (cultureName == "zh-Hant") {
        return "繁體中文";
    }
    return Engine::Localization::NativeNameOf(cultureName);
}

// Ignores the event's content and asks for the selected locale, which lets ShowStored call it
// directly. Without a localization object the label keeps its text.
void SettingPanel::UpdateLang(Event::EventArgs&) {
    Engine::Text* label = m_langBtnText.Get();
    if (label != nullptr && localization != nullptr) {
        label->SetText(LanguageName(localization->SelectedLocale()));
    }
}

}  // namespace Quarn::UI
