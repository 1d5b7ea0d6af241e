// ReviveManager: brings the dead hero back with health by difficulty and a short shield.
#pragma once

#include <cstdint>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "run/RunForward.h"

namespace Quarn::Game {

/// Whatever way a revive was paid for (a free charge, an advertisement, gems), the revive is the
/// same: at the end of the frame the hero's health becomes 50 times the current difficulty and
/// enemy damage is cut to 1 % for 6 s. Whether a revive may happen is decided elsewhere (the
/// hero's death path and the death panel). A plain component of the run scene.
class ReviveManager : public Engine::Component {
public:
    /// The run whose hero it revives, handed in by the run scene.
    Engine::Ref<GameManager> gameManager;
    static constexpr float reviveSheildDuration = 6.0f;
    static constexpr float reviveSheildDefPerc = 0.01f;

    /// The health a revive gives at that difficulty: difficulty x 50, toward zero.
    static std::int64_t ReviveHealth(float difficulty);

    void RevivePlayerByAD(Event::EventArgs& args);
    void RevivePlayerByGem(Event::EventArgs& args);
    /// Spends one free charge, then revives.
    void ReviveByAbility(Event::EventArgs& args);
    /// Callers start it and do not await it.
    Engine::Task<void> RevivePlayer();

    void OnStart() override;
    void OnDestroy() override;

private:
    // The bus handlers it hears, removed with it.
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Game
