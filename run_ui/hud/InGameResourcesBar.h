// InGameResourcesBar: the run's gold, the player's gems and the pause button.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/values/Decimal.h"
#include "run/RunForward.h"

namespace Engine {
class CanvasGroup;
class Text;
}  // namespace Engine
namespace Quarn::Common {
class GameSave;
}

namespace Quarn::UI {

/// Invisible until the run is set up, then redrawn ("N0") in the frame after either amount
/// changes; its pause button sends "PauseMenu".
class InGameResourcesBar : public Engine::Component {
public:
    Engine::Ref<Engine::Text> m_GoldText;
    Engine::Ref<Engine::Text> m_GemText;
    Engine::Ref<Engine::CanvasGroup> m_canvasGroup;

    void OnGameInit();
    void SetNeedRefresh(std::int64_t value);
    void UpdateGold(std::int64_t value);
    void UpdateGem(std::int64_t value);
    void UpdateResources(Engine::Text& label, std::int64_t amount);
    void UpdateResources(Engine::Text& label, const Framework::Decimal& amount);
    void UpdateResources(Engine::Text& label, float amount);
    /// Bound to the pause button.
    void OpenPausePanel();

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Subscribe(bool add);

    bool m_rebuildLayout = false;
    bool m_refresh = false;
    bool subscribed_ = false;
    Engine::Ref<Game::GameManager> run_;
    Common::GameSave* save_ = nullptr;
};

}  // namespace Quarn::UI
