// IdleIncomeButton: the fill display on the lobby's idle income button.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"

namespace Quarn::Lobby {

/// Shows how full the idle store is, one segment per equal share of the cap and a full mark at
/// the cap, redrawn every updateInterval seconds of game time while enabled. The unlock of the
/// idle income system starts the accrual.
class IdleIncomeButton : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> objs;
    Engine::Ref<Engine::SceneObject> fullObj;
    float updateInterval = 1.0f;

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    /// The fill display.
    void Redraw();
    /// The fill, 0..1.
    static float Fill();
    void OnSysUnlock(Event::EventArgs& args);
    /// Moves the last collection 10 minutes back (a debugging aid).
    static void TestAddTime();

private:
    float waited_ = 0.0f;
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Lobby
