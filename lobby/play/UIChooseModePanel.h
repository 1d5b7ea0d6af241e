// UIChooseModePanel: the chapter chooser of the play button.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/panels/UIPanel.h"
#include "framework/vocab/GameMode.h"

namespace Quarn::Lobby {
class UIGameModeItem;
}

namespace Quarn::UI {

/// Lists every mode of the mode table as a cell, in table order; the chapters past the save's
/// PassedMode are locked. Each opening rebuilds the cells, so a chapter passed since is open at
/// once. A pick hands the mode to the kept callback and closes the panel.
class UIChooseModePanel : public UIPanel {
public:
    /// Builds one cell under the root (set by the template).
    std::function<Lobby::UIGameModeItem&(Engine::SceneObject& root)> gameModeItemTemplate;
    Engine::Ref<Engine::SceneObject> gameModeItemRoot;

    using UIPanel::OpenPanel;
    /// Keeps the outlined mode and the callback, then opens.
    Engine::Task<void> OpenPanel(Main::GameMode curGameMode,
                                 std::function<void(Main::GameMode)> callback);
    /// Keeps both without opening (the hub opens after its set-up).
    void Prepare(Main::GameMode curGameMode, std::function<void(Main::GameMode)> callback);
    void UpdateMark(Main::GameMode mode);
    /// The cells of the last opening.
    const std::vector<Engine::Ref<Lobby::UIGameModeItem>>& Items() const { return curGameModeBtns; }
    /// A cell's pick.
    void OnPick(Main::GameMode mode);

protected:
    void OnOpenPanel() override;

private:
    std::vector<Engine::Ref<Lobby::UIGameModeItem>> curGameModeBtns;
    Main::GameMode curGameMode = Main::GameMode::Normal;
    std::function<void(Main::GameMode)> clickItemCallback;
};

}  // namespace Quarn::UI
