// UIGameModeItem: one chapter cell of the chapter chooser.
#include "lobby/play/UIGameModeItem.h"

#include <fmt/format.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "framework/playstate/PlayState.h"
#include "framework/text/QuarnLocalization.h"

namespace Quarn::Lobby {

using Localization::QuarnLocalization;

// Fills one chapter cell and passes its press to the callback kept by Init. Init also sets the
// picture and title and applies the lock through UpdateLock, but leaves the outline alone, so
// MarkCurMode has to follow. Any widget reference may be unset, and its part is then skipped.
std::string UIGameModeItem::ChapterTitle(Main::GameMode mode) {
    return fmt::format("{}. {}", Main::PlayState::ModeToChapterIdx(mode),
                       QuarnLocalization::Get(fmt::format("ChapterMode_{}", Main::ToString(mode))));
}

void UIGameModeItem::Init(Main::GameMode mode, const std::string& sprite,
                          std::function<void(Main::GameMode)> callback, bool canPlay) {
    clickCB = std::move(callback);
    gameMode = mode;
    if (Engine::Image* image = icon.Get()) {
        image->SetSprite(sprite);
    }
    if (Engine::Text* label = modeLabel.Get()) {
        label->SetText(ChapterTitle(mode));
    }
    UpdateLock(!canPlay);
}

void UIGameModeItem::UpdateLock(bool isLock) {
    // Kept apart from the widgets, so IsLocked answers correctly even for a cell that has none.
    locked_ = isLock;
    if (Engine::SceneObject* mask = maskObj.Get()) {
        mask->SetActive(isLock);
    }
    if (Engine::Text* message = maskMsg.Get()) {
        message->GetSceneObject().SetActive(isLock);
        if (isLock) {
            message->SetText(QuarnLocalization::Get("UIChooseModePanel_UnlockMsg"));
        }
    }
    if (Engine::Button* press = button.Get()) {
        // Set in both directions, so a later call with false makes a locked cell's button usable
        // again.
        press->SetInteractable(!isLock);
    }
}

void UIGameModeItem::OnClick() {
    if (clickCB) {
        clickCB(gameMode);
    }
}

void UIGameModeItem::MarkCurMode(Main::GameMode globalCurMode) {
    // A mode that differs switches the outline off, so calling this on each cell with the new mode
    // also clears the old mark.
    UpdateMark(gameMode == globalCurMode);
}

void UIGameModeItem::UpdateMark(bool isMark) {
    if (Engine::SceneObject* frame = outline.Get()) {
        frame->SetActive(isMark);
    }
}

}  // namespace Quarn::Lobby
