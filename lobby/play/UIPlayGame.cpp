// UIPlayGame: the play button with the chosen chapter.
#include "lobby/play/UIPlayGame.h"

#include <fmt/format.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/analytics/LogManager.h"
#include "framework/audio/AudioManager.h"
#include "framework/config/ResourcesManager.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/playstate/GameModeSetting.h"
#include "framework/playstate/PlayState.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/vocab/LogEnums.h"
#include "lobby/StaminaManager.h"
#include "lobby/play/UIGameModeItem.h"

namespace Quarn::Lobby {

using Localization::QuarnLocalization;

// Goes through SetCurGameMode rather than setting the field, so the chapter restored from the save
// is drawn and announced just like a picked one. The saved number is cast straight to the enum, so
// renumbering the modes would change what old saves select.
void UIPlayGame::OnStart() {
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    SetCurGameMode(save != nullptr ? static_cast<Main::GameMode>(save->LastChooseDifficulty.Value())
                                   : Main::GameMode::Normal);
}

// The field must be set before the redraw, because UpdateGameModeIcon reads curGameMode instead of
// taking the mode. ChangeMode goes out last, after the button has been updated. The choice is not
// written to the save here.
void UIPlayGame::SetCurGameMode(Main::GameMode mode) {
    curGameMode = mode;
    UpdateGameModeIcon();
    Bus::Send<Bus::ChangeMode>(mode);
}

void UIPlayGame::UpdateGameModeIcon() {
    const Main::GameModeSetting* modes = Res::ResourcesManager::IsExist()
                                             ? Res::ResourcesManager::Instance()->GameModeSetting()
                                             : nullptr;
    // Stays null without the resources or a row for the mode; the picture then keeps its previous
    // sprite and the chapter length shows as 0.
    const Main::GameModeData* entry = modes != nullptr ? modes->GetModeData(curGameMode) : nullptr;
    if (Engine::Image* picture = gameModeBG.Get(); picture != nullptr && entry != nullptr) {
        picture->SetSprite(entry->bg);
    }
    if (Engine::Text* title = gameModeTitle.Get()) {
        title->SetText(UIGameModeItem::ChapterTitle(curGameMode));
    }
    if (Engine::Text* progress = gameModeProgress.Get()) {
        const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
        // Best scores are keyed by the mode's name, so renaming a mode would detach its saved
        // score. A best of 120 in a chapter of length 500 ends the label with "120/500".
        const int best = save != nullptr
                             ? save->StageBestScore.GetValueOrDefault(Main::ToString(curGameMode))
                             : 0;
        progress->SetText(fmt::format("{}: {}/{}", QuarnLocalization::Get("Lobby_UIPlay_Distance"),
                                      best, entry != nullptr ? entry->modeLength : 0));
    }
}

void UIPlayGame::Play() {
    if (app == nullptr) {
        Engine::Log::Error("UIPlayGame: no app root to start the run");
        return;
    }
    // This call both tests and spends, so it has to follow the app check. No later step returns
    // early, so a paid start goes on to PlayGame.
    if (!Game::StaminaManager::Instance()->ConsumeStamina(
            kStaminaCost, fmt::format("Play_{}", Main::ToString(curGameMode)))) {
        Bus::Send<Bus::NoStamina>();
        return;
    }
    Log::LogManager::Instance()->LogCustomEvent(Log::CustomEventID::ClickStartGame);
    if (Audio::AudioManager::IsExist()) {
        Audio::AudioManager::Instance()->PlayEnterGameSound();
    }
    app->PlayGame(curGameMode, 1);
}

void UIPlayGame::OnClickOfflineIncome() {
    Bus::Send<Bus::IdleIncome>();
}

void UIPlayGame::OnClickFastPlay() {
    Bus::Send<Bus::FastPlay>();
}

void UIPlayGame::OnClickChapterQuest() {
    Bus::Send<Bus::OpenChapterQuest>();
}

void UIPlayGame::OnClickGameModeBtn() {
    // The chooser keeps the callback beyond this click, so it captures a Ref instead of the raw
    // pointer and drops the pick when the Ref gives null.
    Engine::Ref<UIPlayGame> self = this;
    std::function<void(Main::GameMode)> pick = [self](Main::GameMode mode) {
        if (UIPlayGame* live = self.Get()) {
            live->SetCurGameMode(mode);
        }
    };
    Bus::Send<Bus::OpenChoosePanel>(curGameMode, pick);
}

}  // namespace Quarn::Lobby
