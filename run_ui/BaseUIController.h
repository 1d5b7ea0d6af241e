// BaseUIController: the base of the run's heads-up display controllers.
#pragma once

#include "engine/core/Component.h"
#include "run/RunForward.h"

namespace Quarn::UI {

/// A part of the run screen that the run panel controller starts with the run and resets
/// before a restart. Init subscribes to the events of the run it is handed (the one being
/// started) and draws the first state; OnReset removes what Init subscribed.
class BaseUIController : public Engine::Component {
public:
    virtual void Init(Game::GameManager& run) = 0;
    virtual void OnReset() {}
};

}  // namespace Quarn::UI
