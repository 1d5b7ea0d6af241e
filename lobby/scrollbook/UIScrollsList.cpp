// UIScrollsList: the scroll book's list of every scroll, by kind, and equipping.
#include "lobby/scrollbook/UIScrollsList.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "framework/config/ResourcesManager.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "lobby/scrollbook/UIScrollItem.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollData.h"
#include "scrolls/ScrollEvents.h"
#include "scrolls/core/ScrollBookPresetEvents.h"
#include "scrolls/core/ScrollBookPresetRules.h"

namespace Quarn::UI {

namespace {

namespace Book = Game::ScrollBook;

// Fills the section roots with one view per catalogue scroll and turns bus events into changes of
// the save. OnStart pairs two lists per kind, scrolls and views, by index, and later refreshes
// walk those pairs. Equip and remove clicks go through the preset rules and then send the changed
// slot's index, so one slot is redrawn instead of the whole bar. Refresh requests just set a flag
// that OnUpdate consumes. The subscriptions are taken at the end of OnStart, when the lists are
// filled, and dropped in OnDestroy.
constexpr Game::ScrollType kSections[] = {Game::ScrollType::Normal, Game::ScrollType::Rare,
                                          Game::ScrollType::Epic, Game::ScrollType::Legendary,
                                          Game::ScrollType::Curse};

const Game::ScrollContainer* Catalogue() {
    return Res::ResourcesManager::IsExist() ? Res::ResourcesManager::Instance()->ScrollContainer()
                                            : nullptr;
}

const Game::ScrollData* ScrollArgument(const Event::EventArgs& args) {
    if (args.empty()) {
        return nullptr;
    }
    // The pointer form of any_cast yields null on a type mismatch instead of throwing. The payload
    // must hold exactly a const ScrollData pointer; a pointer to non-const data is another type
    // and reads as no scroll.
    const auto* scroll = std::any_cast<const Game::ScrollData*>(&args[0]);
    return scroll != nullptr ? *scroll : nullptr;
}

}  // namespace

const std::vector<Game::ScrollSlotSetting>& UIScrollsList::SlotSettings() const {
    // A static empty list, because the function returns a reference that must outlive the call.
    static const std::vector<Game::ScrollSlotSetting> kNone;
    const Game::ScrollSlotsConfig* config = slotsConfig;
    if (config == nullptr && Res::ResourcesManager::IsExist()) {
        config = Res::ResourcesManager::Instance()->ScrollSlotsConfig();
    }
    return config != nullptr ? config->m_slotSettings : kNone;
}

void UIScrollsList::OnStart() {
    m_allScrolls.clear();
    m_allScrollsItem.clear();
    const Game::ScrollContainer* catalogue = Catalogue();
    for (std::size_t section = 0; section < std::size(kSections); ++section) {
        const Game::ScrollType type = kSections[section];
        // The position in kSections picks the root, so the roots must be assigned in that same
        // order. A missing root skips its kind, which then has no entry in either map.
        Engine::SceneObject* root =
            section < scrollItemRoots.size() ? scrollItemRoots[section].Get() : nullptr;
        if (root == nullptr || catalogue == nullptr) {
            continue;
        }
        std::vector<const Game::ScrollData*> scrolls = catalogue->GetAllScrollsByType(type);
        // Sorts the local list of pointers, not the catalogue. Being stable, it keeps the
        // catalogue's order among equal names.
        std::stable_sort(
            scrolls.begin(), scrolls.end(),
            [](const Game::ScrollData* a, const Game::ScrollData* b) { return a->Name < b->Name; });
        // Children already under the root are reused and the template fills the gap: with 3
        // children and 5 scrolls it runs twice. The child count ends the loop, so the template
        // must add a child to the root whenever it returns a view.
        while (scrollItemTemplate && root->Children().size() < scrolls.size()) {
            if (scrollItemTemplate(*root) == nullptr) {
                break;
            }
        }
        auto& items = m_allScrollsItem[type];
        const std::vector<Engine::SceneObject*> children = root->Children();
        for (std::size_t i = 0; i < scrolls.size() && i < children.size(); ++i) {
            children[i]->SetActive(true);
            // A child without a view still takes its place in the list, so the indexes keep
            // matching the scrolls; the refresh skips the empty reference.
            items.emplace_back(children[i]->GetComponentInChildren<Lobby::UIScrollItem>(true));
        }
        // Cuts the scrolls to the views that exist: if the template gave up at 9 of 12, the last 3
        // are dropped and both lists have 9 entries.
        scrolls.resize(std::min(scrolls.size(), items.size()));
        m_allScrolls[type] = std::move(scrolls);
        UpdateScrollByType(type);
    }
    using Self = UIScrollsList;
    subscriptions_.Add(Bus::Subscribe<Bus::ScrollBook_ScrollToType>(this, &Self::OnScrollToType));
    subscriptions_.Add(Bus::Subscribe<Bus::ScrollBook_ClickUse>(this, &Self::OnClickUseScroll));
    subscriptions_.Add(
        Bus::Subscribe<Bus::ScrollBook_ClickRemove>(this, &Self::OnClickRemoveScroll));
    subscriptions_.Add(
        Bus::Subscribe<Bus::ScrollBook_RefreshList>(this, &Self::NeedUpdateAllScroll));
    subscriptions_.Add(Bus::Subscribe<Bus::ScrollBook_ShowNextScroll>(this, &Self::ShowNextScroll));
    subscriptions_.Add(Bus::Subscribe<Bus::ScrollBook_ShowPrevScroll>(this, &Self::ShowPrevScroll));
    subscriptions_.Add(
        Bus::Subscribe<Bus::ScrollBook_RefreshAllEquipSlot>(this, &Self::OnRefreshAllEquipSlot));
}

void UIScrollsList::OnDestroy() {
    subscriptions_.Clear();
}

void UIScrollsList::OnUpdate() {
    if (needUpdate) {
        // Cleared before the refresh, so a request raised while the items are being set up
        // survives until the next frame.
        needUpdate = false;
        UpdateAllScroll();
    }
}

void UIScrollsList::UpdateScrollByType(Game::ScrollType type) {
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    // Looks up with find, since indexing the map would add an empty entry for a kind that has no
    // section.
    const auto scrolls = m_allScrolls.find(type);
    const auto items = m_allScrollsItem.find(type);
    if (save == nullptr || scrolls == m_allScrolls.end() || items == m_allScrollsItem.end()) {
        return;
    }
    for (std::size_t i = 0; i < scrolls->second.size() && i < items->second.size(); ++i) {
        if (Lobby::UIScrollItem* item = items->second[i].Get()) {
            // The level is read from the save on every refresh, so nothing cached here can go
            // stale.
            item->Setup(*scrolls->second[i], Book::BookLevel(*save, scrolls->second[i]->Name));
        }
    }
}

void UIScrollsList::UpdateAllScroll() {
    for (Game::ScrollType type : kSections) {
        UpdateScrollByType(type);
    }
}

void UIScrollsList::NeedUpdateAllScroll(Event::EventArgs&) {
    needUpdate = true;
}

void UIScrollsList::OnClickUseScroll(Event::EventArgs& args) {
    const Game::ScrollData* scroll = ScrollArgument(args);
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (scroll == nullptr || save == nullptr) {
        return;
    }
    const Book::EquipOutcome outcome = Book::Equip(*save, SlotSettings(), *scroll);
    // Success redraws the one slot that was filled, and a lack of a valid slot tells the player.
    // Any other result passes silently and leaves the display as it was.
    if (outcome.result == Book::EquipResult::Equipped) {
        Bus::Send<Bus::ScrollBook_UpdateSlot>(outcome.slot);
    } else if (outcome.result == Book::EquipResult::NoValidSlot) {
        Bus::Send<Bus::Toast>(Localization::QuarnLocalization::Get("ScrollBook_NoValidSlot"));
    }
}

void UIScrollsList::OnClickRemoveScroll(Event::EventArgs& args) {
    const Game::ScrollData* scroll = ScrollArgument(args);
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (scroll == nullptr || save == nullptr) {
        return;
    }
    // Without a slot in the result there is nothing to redraw, so no event is sent.
    if (const std::optional<int> slot = Book::Unequip(*save, scroll->Name)) {
        Bus::Send<Bus::ScrollBook_UpdateSlot>(*slot);
    }
}

void UIScrollsList::OnRefreshAllEquipSlot(Event::EventArgs&) {
    // Sends one event per configured slot; without a configuration the list is empty and nothing
    // is sent.
    for (std::size_t i = 0; i < SlotSettings().size(); ++i) {
        Bus::Send<Bus::ScrollBook_UpdateSlot>(static_cast<int>(i));
    }
}

void UIScrollsList::OnScrollToType(Event::EventArgs& args) {
    const Game::ScrollType* type = Bus::Payload<Bus::ScrollBook_ScrollToType, 0>(args);
    if (type == nullptr) {
        return;
    }
    // The kind's value is the anchor's index. The unsigned cast turns a negative value into a huge
    // one, so the single bound check covers both ends.
    const auto index = static_cast<std::size_t>(*type);
    Engine::RectTransform* anchor =
        index < scrollTypeAnchors.size() ? scrollTypeAnchors[index].Get() : nullptr;
    Engine::ScrollRect* view = scrollRect.Get();
    if (anchor == nullptr || view == nullptr) {
        return;
    }
    // Position 1 is the top and 0 the bottom. With content 3000 high, a viewport of 1000 and an
    // anchor at -500, the range is 2000 and the position 1 - 500 / 2000 = 0.75. An anchor at -2600
    // gives -0.3, clamped to 0. Content that fits the viewport has no range to divide by and stays
    // at the top.
    const float range = view->ContentSize().y - view->ViewportSize().y;
    const float y = std::fabs(anchor->AnchoredPosition().y);
    const float position = range > 0.0f ? 1.0f - y / range : 1.0f;
    view->SetVerticalNormalizedPosition(std::clamp(position, 0.0f, 1.0f));
}

void UIScrollsList::Browse(const Event::EventArgs& args, int step) {
    const Game::ScrollData* shown = ScrollArgument(args);
    const Game::ScrollContainer* catalogue = Catalogue();
    if (shown == nullptr || catalogue == nullptr) {
        return;
    }
    const std::vector<const Game::ScrollData*> list =
        catalogue->GetScrollsExcludeType(excludeScrollTypes);
    const int count = static_cast<int>(list.size());
    if (count == 0) {
        return;
    }
    int at = -1;
    for (int i = 0; i < count; ++i) {
        // Matches by name, not by pointer, so the shown scroll need not be the catalogue's own
        // object.
        if (list[static_cast<std::size_t>(i)]->Name == shown->Name) {
            at = i;
            break;
        }
    }
    // Wraps at both ends. The remainder of a negative number is negative in C++, hence the added
    // count: stepping back from entry 0 of 5 gives -1, then 4, the last entry.
    const int next = ((at + step) % count + count) % count;
    Bus::Send<Bus::ScrollBook_ClickInfoByScroll>(list[static_cast<std::size_t>(next)]);
}

void UIScrollsList::ShowNextScroll(Event::EventArgs& args) {
    Browse(args, 1);
}

void UIScrollsList::ShowPrevScroll(Event::EventArgs& args) {
    Browse(args, -1);
}

}  // namespace Quarn::UI
