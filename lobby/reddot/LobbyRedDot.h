// LobbyRedDot: fills the badge tree with the lobby's nodes and re-evaluates it.
#pragma once

#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "lobby/reddot/LobbyRedDotRules.h"

namespace Quarn::RedDot {

class RedDotManager;

/// On the first lobby entry of an app run it registers every node of the lobby's tree with its
/// parent and rule (the per-item families from the tables as loaded then); every entry then
/// re-evaluates the whole tree, and a new game day does so a second after "NewDay", once the
/// clock has cleared the day's counters. The rules read the live record and app-owned tables
/// only, so a badge evaluated after its page closed or the lobby went answers from the record.
class LobbyRedDot : public Engine::Component {
public:
    /// What the rules read besides the record (set by the scene before the first frame).
    RedDotSources sources;

    /// Registers the tree once per app run (nothing when it is registered already).
    void InitRedDot();
    /// Registers the tree into manager with these sources (tests build trees of their own).
    static void Register(RedDotManager& manager, std::shared_ptr<const RedDotSources> sources);
    void DelayUpdateAllRedDot(Event::EventArgs& args);

    void OnStart() override;
    void OnDestroy() override;

private:
    Engine::Task<void> UpdateAllAfterASecond();

    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::RedDot
