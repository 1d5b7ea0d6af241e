// UIEnhanceFlag: the flag panel: every flag's row and the reset that refunds them all.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/panels/UIPanel.h"
#include "framework/save/QuarnItem.h"

namespace Engine {
class Image;
}
namespace Quarn::Game {
class EnhanceFlagConfig;
}

namespace Quarn::Lobby {

class FlagItem;

/// Opened by the hub on "OpenFlagPanel"; row i shows flag i of the table. The reset returns
/// every flag to level 0 and gives back what those levels cost; it is offered only while some
/// flag has a level.
class UIEnhanceFlag : public UI::UIPanel {
public:
    std::vector<Engine::Ref<FlagItem>> m_flagItems;
    Engine::Ref<Engine::Image> m_RestButtonImg;
    /// The grey cover shown on the reset button while it is off.
    Engine::Ref<Engine::SceneObject> m_RestButtonEffect;

    /// The table (default: the configuration assets'); none reads as an empty table.
    static void SetConfig(const Game::EnhanceFlagConfig* config);
    static const Game::EnhanceFlagConfig* Config();

    void InitFlags();
    void RefreshButtonStatus();
    void SetResetButtonEnabled(bool isEnabled);
    bool IsResetEnabled() const { return resetEnabled_; }
    void OnFlagUpgrade(Event::EventArgs& args);
    /// Every flag back to 0; gives back leaves and stones and says what came back.
    void OnReset();
    /// What resetting every flag would give back: leaves then stones, each only when above 0.
    static std::vector<Common::QuarnItem> RefundOf(const Game::EnhanceFlagConfig& table);

    void OnStart() override;
    void OnDestroy() override;

protected:
    /// Every opening redraws the rows from the save.
    void OnOpenPanel() override;

private:
    bool resetEnabled_ = false;
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Lobby
