// TempBuffUIController: the row of icons of the hero's timed modifiers.
#include "run_ui/hud/TempBuffUIController.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGeneration.h"
#include "framework/config/IItemData.h"
#include "framework/config/ItemRarity.h"
#include "framework/config/ItemSpriteConfig.h"
#include "framework/events/BusEvents.h"
#include "run/PetConfig.h"
#include "run/buffs/TempBuffUIContainer.h"
#include "run_ui/hud/TempBuffUIItem.h"

namespace Quarn::UI {

namespace {

// Keeps one icon per modifier source by turning the manager's add and clear events into two
// queues, which UpdateBuffUI empties in each late update. A source sits in at most one queue, so
// its latest event in a frame decides what happens to it. Icons come from a pool and return to it,
// and sprite keys are cached per source. Init must run before any event arrives, because it hooks
// the handlers to the manager. This first helper strips every "Scroll_" in a name, so
// "Scroll_Fire" gives "Fire".
std::string WithoutScrollPrefix(std::string name) {
    constexpr std::string_view kPrefix = "Scroll_";
    for (auto at = name.find(kPrefix); at != std::string::npos; at = name.find(kPrefix)) {
        name.erase(at, kPrefix.size());
    }
    return name;
}

}  // namespace

// Adds or removes both handlers as a pair on the manager held in manager_. With none held it does
// nothing, so it can be called before the first Init and after OnReset.
void TempBuffUIController::Subscribe(bool add) {
    Game::TempBuffManager* manager = manager_.Get();
    if (manager == nullptr) {
        return;
    }
    using Self = TempBuffUIController;
    if (add) {
        manager->OnAddTempBuff.Add(this, &Self::ShowBuffUI);
        manager->OnClearBuff.Add(this, &Self::ClearBuffUI);
    } else {
        manager->OnAddTempBuff.Remove(this, &Self::ShowBuffUI);
        manager->OnClearBuff.Remove(this, &Self::ClearBuffUI);
    }
}

void TempBuffUIController::Init(Game::GameManager& /*run*/) {
    // Init runs again on each restart while OnReset leaves these subscriptions in place, so they
    // are made only when the list is empty. Otherwise each menu event would call its handler
    // several times.
    if (bus_.Empty()) {
        Event::Dispatcher& bus = *Event::Dispatcher::Instance();
        bus_.Add(Bus::Subscribe<Bus::OnOpenInGameMenu>(bus, this,
                                                       &TempBuffUIController::EnableCanvasOrder));
        bus_.Add(Bus::Subscribe<Bus::OnCloseInGameMenu>(bus, this,
                                                        &TempBuffUIController::DisableCanvasOrder));
    }
    // A restart starts a fresh set of icons.
    for (auto& [source, item] : activeItemDict) {
        if (item) {
            ReturnToPool(*item);
        }
    }
    activeItemDict.clear();
    toAddList.clear();
    toRemoveList.clear();
    // The order matters: the handlers leave the manager still held before manager_ is replaced,
    // and are then added once to the current one. This holds even when both are the same manager.
    Subscribe(false);
    manager_ = Game::TempBuffManager::Instance();
    Subscribe(true);
}

void TempBuffUIController::OnReset() {
    Subscribe(false);
    manager_ = nullptr;
}

void TempBuffUIController::OnDestroy() {
    Subscribe(false);
    bus_.Clear();
}

void TempBuffUIController::EnableCanvasOrder(Event::EventArgs& /*args*/) {
    if (m_Canvas) {
        m_Canvas->overrideSorting = true;
        // The draw order is gathered again only when the interface changes.
        Engine::UiGeneration::Bump();
    }
}

void TempBuffUIController::DisableCanvasOrder(Event::EventArgs& /*args*/) {
    if (m_Canvas) {
        m_Canvas->overrideSorting = false;
        Engine::UiGeneration::Bump();
    }
}

// Queues the icon and cancels a removal queued for the same source. A clear followed by an add
// therefore leaves the shown icon in place, to be set up again with the new modifier.
void TempBuffUIController::ShowBuffUI(const Game::TempBuffManager::TempBuffPtr& buff) {
    if (buff == nullptr) {
        return;
    }
    const std::string& source = buff->buffSourceName;
    // The first modifier of a source within a frame is the one shown.
    for (const auto& [queued, _] : toAddList) {
        if (queued == source) {
            return;
        }
    }
    toAddList.emplace_back(source, buff);
    std::erase(toRemoveList, source);
}

// The reverse of ShowBuffUI: an add followed by a clear in one frame drops the queued add, and the
// source's icon, if shown, goes at the next update. The modifier's key plays no part, since icons
// are kept per source.
void TempBuffUIController::ClearBuffUI(const std::string& sourceName,
                                       const std::string& /*buffKey*/) {
    if (std::find(toRemoveList.begin(), toRemoveList.end(), sourceName) != toRemoveList.end()) {
        return;
    }
    toRemoveList.push_back(sourceName);
    std::erase_if(toAddList,
                  [&sourceName](const auto& entry) { return entry.first == sourceName; });
}

void TempBuffUIController::OnLateUpdate() {
    UpdateBuffUI();
}

const std::string& TempBuffUIController::FrameOf(const std::string& source) {
    // The result is cached even when it is empty, so the configs must be set before a source is
    // first asked for. The returned reference stays valid as other sources are added, because map
    // nodes do not move.
    if (const auto cached = frameCache.find(source); cached != frameCache.end()) {
        return cached->second;
    }
    std::string frameSprite;
    if (frameConfig != nullptr) {
        // A pet's frame follows the pet's rarity, a scroll's its item entry's.
        if (source.rfind("Pet_", 0) == 0) {
            // Cuts the four characters of "Pet_", so "Pet_Owl" looks up "Owl".
            const Game::PetConfig::PetData* pet =
                petConfig != nullptr ? petConfig->GetPet(source.substr(4)) : nullptr;
            if (pet != nullptr) {
                frameSprite = frameConfig->GetItemSprite(Common::ToString(pet->GetItemRarity()));
            }
        } else if (itemConfig != nullptr) {
            const Common::IItemData& item = itemConfig->GetItemSetting(WithoutScrollPrefix(source));
            // The lookup returns a reference and so cannot signal a miss with null. Comparing
            // addresses with the fallback entry detects an unknown item, which then gets no frame.
            if (&item != &itemConfig->unknownItemSetting) {
                frameSprite = frameConfig->GetItemSprite(Common::ToString(item.GetItemRarity()));
            }
        }
    }
    return frameCache[source] = std::move(frameSprite);
}

void TempBuffUIController::UpdateBuffUI() {
    for (const std::string& source : toRemoveList) {
        if (const auto shown = activeItemDict.find(source); shown != activeItemDict.end()) {
            if (shown->second) {
                ReturnToPool(*shown->second);
            }
            activeItemDict.erase(shown);
        }
    }
    toRemoveList.clear();
    for (const auto& [source, buff] : toAddList) {
        // The icon is read from the cache in place: a sprite key is longer than a string keeps
        // without allocating.
        const std::string* icon = nullptr;
        if (const auto cached = iconCache.find(source); cached != iconCache.end()) {
            icon = &cached->second;
        } else if (std::string found;
                   buffUISetting != nullptr && buffUISetting->TryGetTempBuffIcon(source, found)) {
            icon = &(iconCache[source] = std::move(found));
        } else {
            // A source without an icon is skipped and the miss is not cached, so its next addition
            // asks the settings again.
            continue;
        }
        TempBuffUIItem* item = ItemOf(source);
        // Null means either no entry or an entry whose icon no longer exists; the assignment below
        // covers both.
        if (item == nullptr) {
            item = TakeFromPool();
            if (item == nullptr) {
                continue;
            }
            activeItemDict[source] = item;
        }
        item->itemConfig = itemConfig;
        item->petConfig = petConfig;
        // When the countdown ends, the callback only queues the removal, so the icon goes back to
        // the pool at a later pass over the queue and not in the middle of its own update.
        item->Setup(
            source, buff->buffKey, *icon, FrameOf(source), buff->existTime,
            [this](TempBuffUIItem* done) { ClearBuffUI(done->CurSourceName(), ""); },
            buff->buffValue);
        // This icon alone follows the modifier's clock from now on (a refreshed modifier's
        // icon already does: its handler stays).
        auto& clock = buff->OnRemainTimeUpdate;
        if (clock.Count() != 1 || !clock.Contains(item, &TempBuffUIItem::OnBuffTimeUpdate)) {
            // This drops every listener of the clock, whoever added it, so nothing else can rely
            // on staying subscribed to it.
            clock.Clear();
            clock.Add(item, &TempBuffUIItem::OnBuffTimeUpdate);
        }
    }
    toAddList.clear();
}

TempBuffUIItem* TempBuffUIController::ItemOf(const std::string& source) const {
    const auto found = activeItemDict.find(source);
    return found != activeItemDict.end() ? found->second.Get() : nullptr;
}

TempBuffUIItem* TempBuffUIController::TakeFromPool() {
    // Pooled references whose icon has been destroyed are discarded until a live one turns up;
    // only then is a new icon built from the template.
    while (!pool_.empty()) {
        Engine::Ref<TempBuffUIItem> item = pool_.back();
        pool_.pop_back();
        if (item) {
            item->GetSceneObject().SetActive(true);
            return item.Get();
        }
    }
    Engine::SceneObject* root = uiRoot.Get();
    if (root == nullptr || !itemTemplate.IsValid()) {
        return nullptr;
    }
    Engine::SceneObject* made = itemTemplate.Instantiate(root->GetWorld(), root);
    TempBuffUIItem* item = made != nullptr ? made->GetComponent<TempBuffUIItem>() : nullptr;
    if (item != nullptr) {
        made->SetActive(true);
    }
    return item;
}

void TempBuffUIController::ReturnToPool(TempBuffUIItem& item) {
    // An icon pooled twice could be handed to two sources at once, so a repeated return is
    // ignored.
    for (const Engine::Ref<TempBuffUIItem>& idle : pool_) {
        if (idle.Get() == &item) {
            return;  // returned once already
        }
    }
    // The callback captures this controller and reads the icon's source, so an idle icon must not
    // keep it.
    item.ClearCB();
    item.GetSceneObject().SetActive(false);
    pool_.emplace_back(&item);
}

}  // namespace Quarn::UI
