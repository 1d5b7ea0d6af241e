// UIInGamePanel: the base of every run panel; the game stays paused while any is open.
#pragma once

#include <vector>

#include "framework/panels/UIPanel.h"

namespace Quarn::UI {

/// A panel shown during a run. Every open run panel is listed in one list shared by all of
/// them: opening one pauses the game, and the game resumes at the run's speed only when the
/// last one has closed, so two stacked panels (the death panel under the end panel, a menu over
/// a choice) keep the pause until both are gone. A panel destroyed while open leaves the list
/// without resuming: it goes away with its scene or the run's release of panels.
class UIInGamePanel : public UIPanel {
public:
    UIInGamePanel();

    /// The run panels open now, in the order they opened. Main thread only.
    static const std::vector<UIInGamePanel*>& OpenedPanels() { return s_openedPanel; }
    /// Resumes the run when no run panel is open (a panel that never came up must not leave
    /// the game paused).
    static void ResumeIfNoneOpen();

    void OnDestroy() override;

protected:
    void OnOpenPanel() override;
    void OnClosePanel() override {}
    void AfterClosePanel() override;

private:
    static std::vector<UIInGamePanel*> s_openedPanel;
};

/// Pauses the run when there is one (a scene without a run manager has nothing to pause).
void PauseRun();
/// Resumes the run when there is one.
void ResumeRun();

}  // namespace Quarn::UI
