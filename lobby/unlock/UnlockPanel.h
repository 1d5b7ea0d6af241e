// UnlockPanel: announces one newly opened lobby system and flies its icon to its button.
#pragma once

#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/panels/UIPanel.h"
#include "lobby/unlock/UnlockSys.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Quarn::Lobby {

/// Opened by the lobby hub on "UnlockSys". Setup records the system as open in the save at
/// once, so the button's lock disappears while the announcement is still on screen. Systems
/// recorded without an announcement (the leaderboard, chapter rewards) close at once. Closing
/// tells the unlocker to announce the next one and sends the system's follow-up event.
class UnlockPanel : public UI::UIPanel {
public:
    Engine::Ref<Engine::SceneObject> m_lockObj;
    Engine::Ref<Engine::Image> m_icon;
    Engine::Ref<Engine::Image> m_finalCircle;
    Engine::Ref<Engine::Image> m_finalCircle2;
    Engine::Ref<Engine::Text> m_unlockTxt;
    std::vector<UnlockSys> m_fastUnlock = {UnlockSys::Rank, UnlockSys::ChapterRewards};

    void Setup(UnlockSys system);
    /// The continue button: the flight to the lock symbol (when registered), then closing.
    void OnClickNext();
    UnlockSys CurrentKey() const { return currentKey; }
    bool IsFast() const { return isFast; }

protected:
    void OnOpenPanel() override;
    void AfterClosePanel() override;

private:
    static Engine::Task<void> FlyToTarget(UnlockPanel* self,
                                          Engine::Ref<Engine::SceneObject> target);

    UnlockSys currentKey = UnlockSys::GoldUpgrade;
    bool isClosing = false;
    bool isFast = false;
};

}  // namespace Quarn::Lobby
