// ScrollManager: the scrolls of the running run, their grants, removals, offers and clocks.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/singletons/InSceneSingleton.h"
#include "framework/vocab/ScrollType.h"
#include "run/RunForward.h"
#include "scrolls/BaseGameScroll.h"
#include "scrolls/ScrollActiveData.h"

namespace Quarn::Game {

struct ScrollData;
class ScrollContainer;

/// Owns the run's scrolls: one entry per asset with its count, in the order first granted.
/// Grants apply the asset's effect (capped at its maxGetAmount, level chains uncapped), removals
/// undo it, offers come from the catalogue, and resumed runs restore their scrolls. Gives scroll
/// effects two clocks that follow the physics steps: PerSecondEvent once per second of game
/// time and FixedUpdateEvent every step. A component of the run scene, found through Instance()
/// and never created on demand. Main thread only.
///
/// The run scene's manager resets every catalogue asset at the run's start (OnGameInit), at a
/// restart and on the way back to the lobby. A restart grants the selected book preset again,
/// as a fresh run does: a restart starts the run over, preset scrolls included.
class ScrollManager : public Framework::InSceneSingleton<ScrollManager> {
public:
    /// Raised at the end of every physics step with the step length in seconds.
    Engine::Event<float> FixedUpdateEvent;
    /// Raised at most once per physics step, each time the stepped time passes a whole second.
    Engine::Event<> PerSecondEvent;
    /// Raised after a grant or a restore has been recorded and applied.
    Engine::Event<BaseGameScroll*> OnTriggerScroll;
    /// Raised after a scroll has been removed and undone.
    Engine::Event<BaseGameScroll*> OnRemoveScroll;

    /// Seed of the offer draws (the run's seed, so that a run can be repeated).
    std::uint64_t randomSeed = 0x5C011;
    /// The run the scrolls work in, handed in by the run scene; each scroll gets it before it
    /// is granted, removed or restored.
    Engine::Ref<GameManager> gameManager;

    /// The catalogue offers and names come from: the one set here, else the loaded one.
    void SetCatalogue(const ScrollContainer* catalogue) { catalogue_ = catalogue; }
    const ScrollContainer* Catalogue() const;
    /// The source of the offer draws.
    Engine::Random& Random() { return random_; }

    /// Run set-up: undoes what is owned, then (once for the manager's life) subscribes the
    /// resets to the events of gameManager and registers the "GetScroll" and "LoadRecoverScroll"
    /// handlers.
    void Init();
    /// Grants one scroll.
    void TriggerScroll(BaseGameScroll* scrollConfig);
    /// Removes an owned scroll with all its grants.
    void RemoveEvent(BaseGameScroll* eventConfig);
    /// Removes the owned scroll of that catalogue name (a name the catalogue lacks: nothing).
    void RemoveEvent(std::string_view lostItem);
    /// Undoes and forgets every owned scroll (no OnRemoveScroll).
    void ClearEvent();
    /// ResetValue of every catalogue asset, in catalogue order.
    void ResetScroll();
    /// The catalogue entry of that name, or null after the catalogue's error line.
    const ScrollData* GetScroll(std::string_view value) const;
    /// An offer from the catalogue (empty without one).
    std::vector<const ScrollData*> GetScrolls(int amount, const std::vector<ScrollType>& types);
    /// The count of the asset's entry, 0 when it is not owned.
    int GetValidScrollAmount(const BaseGameScroll* scrollConfig) const;
    /// The number of owned entries.
    int GetValidScrollAmount() const { return static_cast<int>(m_validScrollList.size()); }
    /// The number of owned entries of that kind.
    int GetValidScrollAmount(ScrollType eventType) const;
    /// Whether an owned entry holds the asset.
    bool ContainScroll(const BaseGameScroll* scroll) const;
    /// Restores one owned scroll of a resumed run.
    void LoadRecoverScroll(BaseGameScroll* scrollConfig, int activeTimes,
                           const ScrollExtraData& extraData);
    /// Records a grant as TriggerScroll counts it, applying and raising nothing.
    void AddScrollRecord(BaseGameScroll* scroll);
    /// Grants the selected book preset's scrolls (what a fresh run starts with).
    void GrantPresetScrolls();
    /// The owned list.
    const std::vector<ScrollActiveData>& ValidScrollList() const { return m_validScrollList; }

    void OnFixedUpdate() override;
    void OnDestroy() override;

private:
    void OnGetScroll(Event::EventArgs& args);
    void OnLoadRecoverScroll(Event::EventArgs& args);
    void OnRestart();
    ScrollActiveData* Find(const BaseGameScroll* scroll);
    /// Counts a grant into the list; false when the cap holds it back.
    bool Record(BaseGameScroll* scroll, int countForNew);

    std::vector<ScrollActiveData> m_validScrollList;
    int lastCntSecond = 0;
    float secondCounter = 0.0f;
    bool subscribedRun_ = false;
    const ScrollContainer* catalogue_ = nullptr;
    Engine::Random random_{0x5C011};
    std::uint64_t seededWith_ = 0x5C011;

    // The bus handlers it hears, removed with it.
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Game
