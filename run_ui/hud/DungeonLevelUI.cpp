// DungeonLevelUI: the chapter and level label of the run screen.
#include "run_ui/hud/DungeonLevelUI.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/playstate/PlayState.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/values/TextFormat.h"
#include "framework/vocab/GameMode.h"
#include "run/GameManager.h"
#include "run/world/WorldGenerator.h"

namespace Quarn::UI {

// A new area node only raises a flag, and the next OnUpdate draws the text, so several nodes built
// in one frame cost a single redraw. Init drops the handlers on the stored run and world, stores
// the new pair and subscribes again. The add and remove paths both go through those stored
// handles, so the removal has to come before they are replaced. OnReset and OnDestroy only
// unsubscribe.
void DungeonLevelUI::Subscribe(bool add) {
    using Self = DungeonLevelUI;
    if (Game::GameManager* run = run_.Get()) {
        add ? run->OnGameStart.Add(this, &Self::InitLabelColorByMode)
            : static_cast<void>(run->OnGameStart.Remove(this, &Self::InitLabelColorByMode));
    }
    if (Game::WorldGenerator* world = world_.Get()) {
        add ? world->OnEndCreateAreaNode.Add(this, &Self::UpdateLabelText)
            : static_cast<void>(world->OnEndCreateAreaNode.Remove(this, &Self::UpdateLabelText));
    }
}

void DungeonLevelUI::Init(Game::GameManager& run) {
    // A restart runs Init again: the handlers of the first one go first.
    Subscribe(false);
    run_ = &run;
    world_ = run_ ? run_->GetWorldGenerator() : nullptr;
    Subscribe(true);
    needRefresh = true;
}

void DungeonLevelUI::OnReset() {
    Subscribe(false);
}

void DungeonLevelUI::OnDestroy() {
    Subscribe(false);
}

void DungeonLevelUI::UpdateLabelText(Game::AreaNode* /*node*/, bool /*isFirstCreate*/) {
    needRefresh = true;
}

void DungeonLevelUI::OnUpdate() {
    if (!needRefresh) {
        return;
    }
    needRefresh = false;
    SetLabelText();
    UpdateLabelColor();
}

void DungeonLevelUI::SetLabelText() {
    Game::GameManager* run = run_.Get();
    // With no run the label keeps its old text. The flag is already lowered by then, so the next
    // try comes with the next node or Init.
    if (run == nullptr) {
        return;
    }
    currentLevel = run->GetCurrentLevel();
    if (levelText) {
        levelText->SetText(GetLabelText(currentLevel));
    }
}

std::string DungeonLevelUI::GetLabelText(int level) {
    using Localization::QuarnLocalization;
    // Being static, this cannot use run_ and asks the singleton instead; with no run it words the
    // label for Normal mode.
    Game::GameManager* run = Game::GameManager::Instance();
    const Main::GameMode mode = run != nullptr ? run->CurMode() : Main::GameMode::Normal;
    const std::string levelText =
        Framework::TextFormat::Format(QuarnLocalization::Get("GameMode_Level"), {level});
    const std::string modeName = Main::ToString(mode);
    // With a chapter index of 2, a mode text "Forest" and a level text "Level 5", a main chapter
    // reads "2. Forest Level 5". Other modes have no number in front.
    if (Game::GameManager::IsMainChapter(mode)) {
        return Framework::TextFormat::Format(
            "{0}. {1} {2}", {Main::PlayState::ModeToChapterIdx(mode),
                             QuarnLocalization::Get("ChapterMode_" + modeName), levelText});
    }
    return QuarnLocalization::Get("Challenge_" + modeName) + " " + levelText;
}

void DungeonLevelUI::UpdateLabelColor() {
    if (label) {
        label->SetColor(normalModeColor);
    }
}

void DungeonLevelUI::InitLabelColorByMode() {
    UpdateLabelColor();
}

}  // namespace Quarn::UI
