// BlackMarketBlock: the list of one black market's cells, refreshed each game day.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"

namespace Engine {
class Random;
class SceneObject;
class Text;
}  // namespace Engine

namespace Quarn::Lobby {

class BlackMarketConfig;
class UIStoreItem;

/// Shows a market's offers: a scroll offer as one cell per scroll of the day, an item offer as
/// one cell at the day's discount. The day's scrolls and discounts are drawn once and kept in
/// the save, so they stay through restarts until the game day changes; a new day ("NewDay")
/// redraws them on the next frame. A cell without a scroll to show (the catalogue held too few
/// of the rarity) is hidden rather than left showing an earlier offer.
class BlackMarketBlock : public Engine::Component {
public:
    /// The market (owned by the store manager).
    const BlackMarketConfig* m_blackMarketConfig = nullptr;
    /// Counts down to the next game day; may be none.
    Engine::Ref<Engine::Text> m_changeDateCountDown;
    /// Builds one cell under the root (set by the screen's builder).
    std::function<UIStoreItem&(Engine::SceneObject& root)> m_blackMarketItem;
    Engine::Ref<Engine::SceneObject> m_blackMarketRoot;
    /// Refresh the scroll book when the block is hidden.
    bool m_refreshScroll = false;
    bool onNewDay = false;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnDestroy() override;

    /// Makes one cell per scroll of each scroll offer and one per item offer.
    void Init();
    /// Fills the cells with today's offers, drawing what the day has not drawn yet.
    void Setup();
    /// Runs Setup when a new day has arrived since the last.
    void CheckNewDay();
    void OnNewDay(Event::EventArgs& args);
    /// Moves the enclosing scroll view to its top.
    void JumpToTop();

    /// The random source of the day's draws (tests seed it).
    static Engine::Random& DrawRandom();

private:
    int ExpectedCells() const;
    bool started_ = false;
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Lobby
