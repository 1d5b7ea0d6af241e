// UnlockPanel: announces one newly opened lobby system and flies its icon to its button.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "engine/async/Task.h"
#include "engine/async/Tween.h"
#include "engine/core/Random.h"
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
    /// Whether the lock symbol is shaking.
    bool IsLockShaking() const { return static_cast<bool>(lockShake_); }
    bool IsFast() const { return isFast; }

protected:
    void OnOpenPanel() override;
    void AfterClosePanel() override;

private:
    static constexpr float kShakeSeconds = 1.0f;
    static constexpr float kShakeStrength = 10.0f;
    static constexpr int kShakeVibrato = 10;

    static Engine::Task<void> FlyToTarget(UnlockPanel* self,
                                          Engine::Ref<Engine::SceneObject> target);
    static void FadeRing(Engine::Image& ring, float alpha, float seconds);
    /// Shakes the lock symbol about its place for as long as the announcement shows.
    void ShakeLock(Engine::SceneObject& lockObject);

    UnlockSys currentKey = UnlockSys::GoldUpgrade;
    bool isClosing = false;
    bool isFast = false;
    Engine::Tween lockShake_;
    std::optional<glm::vec2> lockHome_;
    std::optional<glm::vec3> iconHome_;
    Engine::Random shakeRandom_{0x10C5u};
};

}  // namespace Quarn::Lobby
