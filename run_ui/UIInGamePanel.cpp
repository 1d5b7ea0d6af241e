// UIInGamePanel: the base of every run panel; the game stays paused while any is open.
#include "run_ui/UIInGamePanel.h"

#include <algorithm>

#include "run/GameManager.h"

namespace Quarn::UI {

std::vector<UIInGamePanel*> UIInGamePanel::s_openedPanel;

void PauseRun() {
    if (Game::GameManager::IsExist()) {
        Game::GameManager::Instance()->PauseGame();
    }
}

void ResumeRun() {
    if (Game::GameManager::IsExist()) {
        Game::GameManager::Instance()->ResumeGame();
    }
}

UIInGamePanel::UIInGamePanel() {
    fadeDuration = 0.05f;
    scaleTime = 0.2f;
    scaleStartSize = 0.2f;
    scaleType = Engine::Ease::OutSine;
}

void UIInGamePanel::ResumeIfNoneOpen() {
    if (s_openedPanel.empty()) {
        ResumeRun();
    }
}

void UIInGamePanel::OnOpenPanel() {
    if (std::find(s_openedPanel.begin(), s_openedPanel.end(), this) == s_openedPanel.end()) {
        s_openedPanel.push_back(this);
    }
    PauseRun();
}

void UIInGamePanel::AfterClosePanel() {
    auto it = std::find(s_openedPanel.begin(), s_openedPanel.end(), this);
    if (it == s_openedPanel.end()) {
        return;
    }
    s_openedPanel.erase(it);
    ResumeIfNoneOpen();
}

void UIInGamePanel::OnDestroy() {
    // Leave the list first: the base's destruction runs a pending close's AfterClosePanel,
    // which must not resume a run that is being torn down.
    std::erase(s_openedPanel, this);
    UIPanel::OnDestroy();
}

}  // namespace Quarn::UI
