// ScrollManager: the scrolls of the running run, their grants, removals, offers and clocks.
#include "scrolls/ScrollManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/config/ResourcesManager.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/keeper/GameSaveManager.h"
#include "run/GameManager.h"
#include "scrolls/BaseLevelScroll.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollEvents.h"
#include "scrolls/core/ScrollBookPreset.h"

namespace Quarn::Game {

namespace {

// The cast tells a level chain from an ordinary scroll by its class, so a new chain type is
// recognised as soon as it derives from BaseLevelScroll. A null pointer gives false.
bool IsChain(const BaseGameScroll* scroll) {
    return dynamic_cast<const BaseLevelScroll*>(scroll) != nullptr;
}

}  // namespace

// A catalogue handed in through SetCatalogue wins over the loaded one. Without either the result
// is null, so callers have to check it before use.
const ScrollContainer* ScrollManager::Catalogue() const {
    if (catalogue_ != nullptr) {
        return catalogue_;
    }
    return Res::ResourcesManager::IsExist() ? Res::ResourcesManager::Instance()->ScrollContainer()
                                            : nullptr;
}

// Can run again on the same manager: owned scrolls are undone first, and the guards below keep a
// second call from subscribing twice.
void ScrollManager::Init() {
    ClearEvent();
    // Reseeding happens only when the seed has changed, so a repeated Init with the same seed
    // carries on the draw sequence instead of starting it over. The generator is built with the
    // same default that seededWith_ starts from, so the default seed needs no reseeding.
    if (seededWith_ != randomSeed) {
        random_.Seed(randomSeed);
        seededWith_ = randomSeed;
    }
    if (GameManager* run = gameManager.Get(); run != nullptr) {
        // Drops entries that Remove calls inside ClearEvent may have added, so that the run starts
        // with an empty list.
        m_validScrollList.clear();
        if (!subscribedRun_) {
            subscribedRun_ = true;
            // The reset is added ahead of OnRestart because the preset has to be granted on assets
            // that are already reset. Each handler added here needs its matching Remove in
            // OnDestroy.
            run->OnGameRestart.Add(this, &ScrollManager::ResetScroll);
            run->OnGameRestart.Add(this, &ScrollManager::OnRestart);
            run->OnGameInit.Add(this, &ScrollManager::ResetScroll);
            run->OnBackToLobby.Add(this, &ScrollManager::ClearEvent);
            run->OnBackToLobby.Add(this, &ScrollManager::ResetScroll);
        }
    }
    // Guarded apart from the run's events, so the bus handlers are registered even when no run has
    // been set yet.
    if (subscriptions_.Empty()) {
        subscriptions_.Add(Bus::Subscribe<Bus::GetScroll>(this, &ScrollManager::OnGetScroll));
        subscriptions_.Add(
            Bus::Subscribe<Bus::LoadRecoverScroll>(this, &ScrollManager::OnLoadRecoverScroll));
    }
}

// Compares asset addresses, not names. The pointer leads into the list's storage, so use it before
// anything is added or removed.
ScrollActiveData* ScrollManager::Find(const BaseGameScroll* scroll) {
    for (ScrollActiveData& entry : m_validScrollList) {
        if (entry.Scroll == scroll) {
            return &entry;
        }
    }
    return nullptr;
}

// An owned scroll gains one grant whatever countForNew says; that count serves only a new entry.
// With maxGetAmount 3, the grants bring the count to 1, 2 and 3, and the fourth returns false. The
// cap is not looked at for a scroll's first entry.
bool ScrollManager::Record(BaseGameScroll* scroll, int countForNew) {
    if (ScrollActiveData* owned = Find(scroll)) {
        if (!IsChain(scroll) && owned->ActiveTimes >= scroll->maxGetAmount) {
            return false;
        }
        ++owned->ActiveTimes;
        return true;
    }
    // Appending keeps the list in the order of first grants, which ClearEvent follows when it
    // undoes them.
    m_validScrollList.emplace_back(scroll, countForNew);
    return true;
}

// The grant is counted before Trigger runs, so an effect that asks for its own count already sees
// this one. A grant held back by the cap neither applies the effect nor raises the event.
void ScrollManager::TriggerScroll(BaseGameScroll* scrollConfig) {
    if (scrollConfig == nullptr || !Record(scrollConfig, 1)) {
        return;
    }
    scrollConfig->gameManager = gameManager;
    scrollConfig->Trigger();
    OnTriggerScroll(scrollConfig);
}

// A scroll already at its cap stays as it is, and the caller is not told.
void ScrollManager::AddScrollRecord(BaseGameScroll* scroll) {
    if (scroll != nullptr) {
        Record(scroll, 1);
    }
}

void ScrollManager::RemoveEvent(BaseGameScroll* eventConfig) {
    auto it = std::find_if(
        m_validScrollList.begin(), m_validScrollList.end(),
        [eventConfig](const ScrollActiveData& entry) { return entry.Scroll == eventConfig; });
    if (eventConfig == nullptr || it == m_validScrollList.end()) {
        return;
    }
    // The count has to be copied before the erase, which invalidates the iterator. The entry
    // leaves the list before Remove runs, so an effect that looks itself up finds it gone, and a
    // grant made from inside Remove starts a new entry. A scroll granted three times is undone by
    // one Remove(3).
    int times = it->ActiveTimes;
    m_validScrollList.erase(it);
    eventConfig->gameManager = gameManager;
    eventConfig->Remove(times);
    OnRemoveScroll(eventConfig);
}

void ScrollManager::RemoveEvent(std::string_view lostItem) {
    const ScrollContainer* catalogue = Catalogue();
    const ScrollData* entry = catalogue != nullptr ? catalogue->GetByName(lostItem) : nullptr;
    if (entry != nullptr) {
        // An entry without an asset passes null on, which the other overload ignores.
        RemoveEvent(entry->Config.get());
    }
}

void ScrollManager::ClearEvent() {
    // Remove may grant or remove scrolls of its own; work on what was owned when this began.
    std::vector<ScrollActiveData> owned = std::move(m_validScrollList);
    // Leaves the member definitely empty after the move, before any Remove below can add to it.
    // Scrolls granted during the loop stay in the list.
    m_validScrollList.clear();
    for (const ScrollActiveData& entry : owned) {
        if (entry.Scroll != nullptr) {
            entry.Scroll->gameManager = gameManager;
            entry.Scroll->Remove(entry.ActiveTimes);
        }
    }
}

// Walks the whole catalogue, owned or not, and leaves the owned list and its counts alone.
void ScrollManager::ResetScroll() {
    const ScrollContainer* catalogue = Catalogue();
    if (catalogue == nullptr) {
        return;
    }
    for (const ScrollData& entry : catalogue->AllEvents) {
        if (entry.Config) {
            entry.Config->ResetValue();
        }
    }
}

const ScrollData* ScrollManager::GetScroll(std::string_view value) const {
    const ScrollContainer* catalogue = Catalogue();
    if (catalogue == nullptr) {
        Engine::Log::Error("no scroll {}", value);
        return nullptr;
    }
    return catalogue->GetScroll(value);
}

// Each offer draws from random_, so the number and order of calls shape later offers for the same
// seed. Without a run the catalogue gets null player data.
std::vector<const ScrollData*> ScrollManager::GetScrolls(int amount,
                                                         const std::vector<ScrollType>& types) {
    const ScrollContainer* catalogue = Catalogue();
    if (catalogue == nullptr) {
        return {};
    }
    GameManager* run = gameManager.Get();
    return catalogue->GetAvailableScrolls(amount, types, random_,
                                          run != nullptr ? &run->m_PlayerData() : nullptr);
}

int ScrollManager::GetValidScrollAmount(const BaseGameScroll* scrollConfig) const {
    for (const ScrollActiveData& entry : m_validScrollList) {
        if (entry.Scroll == scrollConfig) {
            return entry.ActiveTimes;
        }
    }
    return 0;
}

// Counts entries, not grants: a scroll of this kind granted three times adds one here, while the
// overload taking an asset returns 3 for it.
int ScrollManager::GetValidScrollAmount(ScrollType eventType) const {
    return static_cast<int>(std::count_if(
        m_validScrollList.begin(), m_validScrollList.end(), [eventType](const auto& entry) {
            return entry.Scroll != nullptr && entry.Scroll->ScrollType == eventType;
        }));
}

bool ScrollManager::ContainScroll(const BaseGameScroll* scroll) const {
    return std::any_of(m_validScrollList.begin(), m_validScrollList.end(),
                       [scroll](const auto& entry) { return entry.Scroll == scroll; });
}

// A scroll not yet owned enters the list with its saved count in one step, say 3, and LoadRecover
// is called once with that count in place of repeated Trigger calls.
void ScrollManager::LoadRecoverScroll(BaseGameScroll* scrollConfig, int activeTimes,
                                      const ScrollExtraData& extraData) {
    if (scrollConfig == nullptr || !Record(scrollConfig, activeTimes)) {
        return;
    }
    scrollConfig->gameManager = gameManager;
    scrollConfig->LoadRecover(activeTimes, extraData);
    OnTriggerScroll(scrollConfig);
}

void ScrollManager::GrantPresetScrolls() {
    const ScrollContainer* catalogue = Catalogue();
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (catalogue == nullptr || save == nullptr) {
        return;
    }
    // Grants go through TriggerScroll, so the cap and OnTriggerScroll apply as for a scroll won in
    // play. The loop relies on PresetScrolls giving no null entries.
    for (const ScrollData* entry : PresetScrolls(*save, *catalogue)) {
        TriggerScroll(entry->Config.get());
    }
}

void ScrollManager::OnRestart() {
    GrantPresetScrolls();
}

void ScrollManager::OnGetScroll(Event::EventArgs& args) {
    const Bus::ScrollList* list = Bus::Payload<Bus::GetScroll, 0>(args);
    if (list == nullptr) {
        Engine::Log::Error("[ScrollManager] GetScroll needs a list of scrolls");
        return;
    }
    // Copy: a grant may send further scrolls on the bus.
    Bus::ScrollList scrolls = *list;
    for (const ScrollData* entry : scrolls) {
        if (entry != nullptr) {
            TriggerScroll(entry->Config.get());
        }
    }
}

void ScrollManager::OnLoadRecoverScroll(Event::EventArgs& args) {
    // The payload is the catalogue entry, its count and its extra data, in that order. The size is
    // checked before any of them is read, so a short message ends in the error line below.
    const auto* const* data =
        args.size() >= 3 ? Bus::Payload<Bus::LoadRecoverScroll, 0>(args) : nullptr;
    const int* times = args.size() >= 3 ? Bus::Payload<Bus::LoadRecoverScroll, 1>(args) : nullptr;
    const Event::EventArgs* extra =
        args.size() >= 3 ? Bus::Payload<Bus::LoadRecoverScroll, 2>(args) : nullptr;
    if (data == nullptr || *data == nullptr || times == nullptr || extra == nullptr) {
        Engine::Log::Error("Invalid arguments for Recover Scroll");
        return;
    }
    LoadRecoverScroll((*data)->Config.get(), *times, *extra);
}

void ScrollManager::OnFixedUpdate() {
    float step = GetWorld().GetTime().fixedDeltaTime;
    secondCounter += step;
    // The comparison starts at zero, so with steps of 0.02 s the first event comes on the very
    // first step and the next once the total exceeds 1. One event is raised per step at most:
    // after a single step of 2.5 s the events still due follow on the next steps, one each.
    if (secondCounter > static_cast<float>(lastCntSecond)) {
        ++lastCntSecond;
        PerSecondEvent();
    }
    // Comes after the second's event, so on a step that raises both, per-second handlers run
    // first.
    FixedUpdateEvent(step);
}

void ScrollManager::OnDestroy() {
    // Mirrors the subscriptions made in Init. The run may be gone already, in which case there is
    // nothing to unsubscribe from.
    if (subscribedRun_) {
        if (GameManager* run = gameManager.Get(); run != nullptr) {
            run->OnGameRestart.Remove(this, &ScrollManager::ResetScroll);
            run->OnGameRestart.Remove(this, &ScrollManager::OnRestart);
            run->OnGameInit.Remove(this, &ScrollManager::ResetScroll);
            run->OnBackToLobby.Remove(this, &ScrollManager::ClearEvent);
            run->OnBackToLobby.Remove(this, &ScrollManager::ResetScroll);
        }
    }
    subscriptions_.Clear();
}

}  // namespace Quarn::Game
