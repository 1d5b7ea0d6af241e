// LobbyRedDot: fills the badge tree with the lobby's nodes and re-evaluates it.
#include "lobby/reddot/LobbyRedDot.h"

#include <string>
#include <utility>

#include "engine/async/Awaitables.h"
#include "framework/config/ScrollSlotsConfig.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/tables/EnhanceFlagConfig.h"
#include "lobby/reddot/RedDotKeys.h"
#include "lobby/reddot/RedDotManager.h"
#include "run/PetConfig.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollData.h"

namespace Quarn::RedDot {
namespace {

using Lobby::UnlockSys;
using Sources = std::shared_ptr<const RedDotSources>;
using Rule = std::function<bool(const Common::GameSave&, const RedDotSources&)>;

/// A condition over the live record: false while there is none.
std::function<bool()> Over(Sources sources, Rule rule) {
    // Both arguments move into the closure, which shares ownership of the sources and so keeps
    // them alive as long as the node does. The record is looked up at each evaluation and never
    // stored, so a replaced save is picked up without registering again.
    return [sources = std::move(sources), rule = std::move(rule)] {
        const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
        return save != nullptr && rule(*save, *sources);
    };
}

}  // namespace

// The tree is built page by page, each parent before its children. Nodes given an empty rule are
// groups with no condition of their own. The families for slots, scrolls, flags and pets come from
// tables, and a null table leaves out its item nodes while the group node is still registered.
void LobbyRedDot::Register(RedDotManager& manager, Sources sources) {
    namespace Keys = RedDotKeys;
    using Common::GameSave;
    using Save = const GameSave&;
    using Src = const RedDotSources&;
    // An empty Rule must stay an empty function here: wrapped in Over it would look like a real
    // condition and then fail when called. The sources pointer is copied into every wrapped rule.
    auto node = [&](const std::string& key, Rule rule, const std::string& parent) {
        manager.RegisterNode(key, rule ? Over(sources, std::move(rule)) : std::function<bool()>(),
                             parent);
    };
    // Builds a rule for a currency held in the given record field. The comparison is strict, so
    // the threshold is one less than the amount needed: 9 lights at 10 tickets, 0 at the first
    // one. The system must also be unlocked in the record.
    auto count = [](UnlockSys system, Common::LoggedLong GameSave::*field, std::int64_t above) {
        return [system, field, above](Save save, Src) {
            return Rules::IsSysUnlocked(save, system) && (save.*field).Value() > above;
        };
    };

    node(Keys::Store::Main, {}, "");
    node(Keys::Store::ScrollTicketNormal1,
         count(UnlockSys::Store, &GameSave::Currency_ScrollTicket_Normal, 0), Keys::Store::Main);
    node(Keys::Store::ScrollTicketNormal10,
         count(UnlockSys::Store, &GameSave::Currency_ScrollTicket_Normal, 9), Keys::Store::Main);
    node(Keys::Store::ScrollTicketEpic1,
         count(UnlockSys::Store, &GameSave::Currency_ScrollTicket_Epic, 0), Keys::Store::Main);
    node(Keys::Store::ScrollTicketEpic10,
         count(UnlockSys::Store, &GameSave::Currency_ScrollTicket_Epic, 9), Keys::Store::Main);
    // The same rule also drives the gem resource badge under the Battle keys, so both react to one
    // offer.
    node(Keys::Store::FreeGem, &Rules::IsFreeGem, Keys::Store::Main);
    node(
        Keys::Store::FreePack, [](Save save, Src) { return Rules::IsFreePack(save); },
        Keys::Store::Main);

    node(Keys::ScrollBook::Main, {}, "");
    // AllSlots is a root of its own rather than a child of ScrollBook Main. The per-scroll upgrade
    // nodes hang from it, while the slot nodes hang from Main.
    node(Keys::ScrollBook::AllSlots, {}, "");
    if (sources->slots != nullptr) {
        for (int i = 0; i < static_cast<int>(sources->slots->m_slotSettings.size()); ++i) {
            node(
                Keys::ScrollBook::Slot(i),
                [i](Save save, Src src) {
                    // The two halves cannot both hold for one slot: the first needs the slot's key
                    // in the current preset, the second needs it missing. The badge thus means
                    // either an open slot that can be filled or a closed one whose unlocking can
                    // start.
                    return Rules::IsEmptySlotExist(save, src, i) ||
                           Rules::IsNoSlotUnlocking(save, src, i);
                },
                Keys::ScrollBook::Main);
        }
    }
    if (sources->scrolls != nullptr) {
        for (const auto& scroll : sources->scrolls->AllEvents) {
            // The name is copied into a string and captured by value, since the rule runs long
            // after this loop has ended. It is also part of both node keys.
            const std::string name = scroll.Name;
            node(
                Keys::ScrollBook::Scroll(name),
                [name](Save save, Src src) { return Rules::IsScrollUpgradable(save, src, name); },
                Keys::ScrollBook::AllSlots);
            // This node ignores dust and asks only for experience, so it can be lit while the
            // scroll's upgradable node is dark.
            node(
                Keys::ScrollBook::ScrollNoGold(name),
                [name](Save save, Src src) { return Rules::IsScrollExpEnough(save, src, name); },
                Keys::ScrollBook::AllSlots);
        }
    }

    node(Keys::Battle::Main, {}, "");
    // The stamina and gem resource nodes are roots, so they are not registered beneath Battle
    // Main.
    node(Keys::Battle::ResourcesStamina, {}, "");
    node(Keys::Battle::ResourcesGem, &Rules::IsFreeGem, "");
    node(
        Keys::Battle::FreeStamina,
        [](Save save, Src src) { return Rules::IsOfferLeft(save, src.freeStamina); },
        Keys::Battle::ResourcesStamina);
    node(
        Keys::Battle::AdStamina,
        [](Save save, Src src) { return Rules::IsOfferLeft(save, src.adStamina); },
        Keys::Battle::ResourcesStamina);
    // The chapter quest node has a rule of its own besides its two children. Its rule looks at the
    // chosen chapter, while the children look at the chapters on either side of the one the panel
    // shows.
    node(Keys::Battle::ChapterQuest, &Rules::IsCurrentChapterRewardCanTake, Keys::Battle::Main);
    node(Keys::Battle::ChapterQuestLeft, &Rules::IsLeftChapterRewardCanReceive,
         Keys::Battle::ChapterQuest);
    node(Keys::Battle::ChapterQuestRight, &Rules::IsRightChapterRewardCanReceive,
         Keys::Battle::ChapterQuest);

    node(Keys::Enhance::Main, {}, "");
    node(
        Keys::Enhance::GoldEnhance, [](Save save, Src) { return Rules::IsCoinEnoughUpgrade(save); },
        Keys::Enhance::Main);
    node(
        Keys::Enhance::Talent, [](Save save, Src) { return Rules::IsFreeEnhancePoint(save); },
        Keys::Enhance::Main);
    node(Keys::Enhance::Flag, {}, Keys::Enhance::Main);
    if (sources->flags != nullptr) {
        for (const auto& row : sources->flags->flagDatas) {
            // The ability name identifies the flag row again at evaluation time, so the rule keeps
            // no pointer to the row.
            const std::string ability = row.abilityName;
            node(
                Keys::Enhance::FlagItem(ability),
                [ability](Save save, Src src) {
                    return Rules::IsFlagUpgradable(save, src, ability);
                },
                Keys::Enhance::Flag);
        }
    }
    node(Keys::Enhance::Pet, {}, Keys::Enhance::Main);
    node(
        Keys::Enhance::DrawPet, [](Save save, Src) { return Rules::IsFreeDrawPet(save); },
        Keys::Enhance::Pet);
    // The constants keep their stored names: "DrawPet35" is the node "Enhance.Pet.Draw15" (30
    // coins) and "DrawPet350" the node "Enhance.Pet.Draw35" (300 coins).
    node(Keys::Enhance::DrawPet35, count(UnlockSys::Pet, &GameSave::Currency_PetGachaCoin, 29),
         Keys::Enhance::Pet);
    node(Keys::Enhance::DrawPet350, count(UnlockSys::Pet, &GameSave::Currency_PetGachaCoin, 299),
         Keys::Enhance::Pet);
    // Three slots, matching the slots 0 to 2 that IsPetEquipAndUpgradable searches. A change to
    // the number of slots has to be made in both places.
    for (int i = 0; i < 3; ++i) {
        node(
            Keys::Enhance::PetSlot(i),
            [i](Save save, Src src) { return Rules::IsPetSlotEmpty(save, src, i); },
            Keys::Enhance::Pet);
    }
    if (sources->pets != nullptr) {
        for (const auto& pet : sources->pets->PetDatas) {
            const std::string id = pet.ID;
            node(
                Keys::Enhance::PetItem(id),
                [id](Save save, Src src) { return Rules::IsPetEquipAndUpgradable(save, src, id); },
                Keys::Enhance::Pet);
        }
    }

    node(Keys::Challenge::Main, {}, "");
    // The sub name serves as the key suffix and as the argument of IsChallengeAvailable, which
    // compares it with the same four strings. A name added only here would give a badge that stays
    // dark.
    for (const char* sub : {"Sub1", "Sub2", "Sub3", "Sub4"}) {
        const std::string id = sub;
        node(
            std::string(Keys::Challenge::Main) + "." + id,
            [id](Save save, Src) { return Rules::IsChallengeAvailable(save, id); },
            Keys::Challenge::Main);
    }

    node(Keys::BlackMarket::Main, {}, Keys::Battle::Main);
    node(Keys::BlackMarket::General, {}, Keys::BlackMarket::Main);
    for (const LimitedOffer& offer : sources->blackMarketAdOffers) {
        // The offer is captured by value, so its key and limit are those known at registration.
        node(
            Keys::BlackMarket::AdItem(offer.key),
            [offer](Save save, Src) { return Rules::BlackMarketAdItem(save, offer); },
            Keys::BlackMarket::General);
    }

    node(Keys::VIPCard::Main, {}, Keys::Battle::Main);
    // The key picks the ownership field in CheckVipCard and also names the daily gift counter. The
    // time is read at each evaluation, because a month card can run out while the tree stays
    // registered.
    auto card = [](const char* cardKey) {
        return [key = std::string(cardKey)](Save save, Src src) {
            return Rules::CheckVipCard(save, key, src.now ? src.now() : 0);
        };
    };
    node(Keys::VIPCard::NoADCard, card("Card_NoAD"), Keys::VIPCard::Main);
    node(Keys::VIPCard::LifetimeCard, card("Card_Lifetime"), Keys::VIPCard::Main);
    node(Keys::VIPCard::MonthCard, card("Card_Month"), Keys::VIPCard::Main);
    node(
        Keys::VIPCard::FreeCard, [](Save save, Src) { return Rules::VipCardFree(save); },
        Keys::VIPCard::Main);

    node(
        Keys::Quest::Main, [](Save save, Src) { return Rules::IsAnyQuestCanReceive(save); },
        Keys::Battle::Main);
    // The two receive-all rules take nothing from the record or the sources; they ask the quest
    // manager about its milestones.
    node(
        Keys::Quest::ReceiveAllDaily, [](Save, Src) { return Rules::IsDailyQuestCanReceive(); },
        Keys::Quest::Main);
    node(
        Keys::Quest::ReceiveAllWeek, [](Save, Src) { return Rules::IsWeekQuestCanReceive(); },
        Keys::Quest::Main);
}

// The flag lives on the manager, not on this component, so a later lobby instance finds it set and
// leaves the tree alone. The rules hold the copy of sources made here, and changes to the member
// afterwards do not reach them.
void LobbyRedDot::InitRedDot() {
    RedDotManager* manager = RedDotManager::Instance();
    if (manager->lobbyTreeRegistered) {
        return;
    }
    manager->lobbyTreeRegistered = true;
    Register(*manager, std::make_shared<const RedDotSources>(sources));
}

// The order matters: the nodes are registered before they are bound to currencies, and the full
// evaluation comes last so that it covers the finished tree.
void LobbyRedDot::OnStart() {
    InitRedDot();
    RedDotManager* manager = RedDotManager::Instance();
    // The bindings follow one save record: made again only for a new one.
    Common::GameSaveManager* keeper = Common::GameSaveManager::Current();
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save != nullptr && keeper != nullptr &&
        manager->FirstBindingOf(keeper, keeper->SaveGeneration())) {
        namespace Keys = RedDotKeys;
        // Only the ticket and pet coin nodes are bound to fields here. One currency feeds two
        // nodes, since the single and the ten-draw badges have different thresholds.
        manager->Bind(Keys::Store::ScrollTicketNormal1, save->Currency_ScrollTicket_Normal);
        manager->Bind(Keys::Store::ScrollTicketNormal10, save->Currency_ScrollTicket_Normal);
        manager->Bind(Keys::Store::ScrollTicketEpic1, save->Currency_ScrollTicket_Epic);
        manager->Bind(Keys::Store::ScrollTicketEpic10, save->Currency_ScrollTicket_Epic);
        manager->Bind(Keys::Enhance::DrawPet35, save->Currency_PetGachaCoin);
        manager->Bind(Keys::Enhance::DrawPet350, save->Currency_PetGachaCoin);
    }
    manager->UpdateAll();
    subscriptions_.Add(Bus::Subscribe<Bus::NewDay>(this, &LobbyRedDot::DelayUpdateAllRedDot));
}

void LobbyRedDot::DelayUpdateAllRedDot(Event::EventArgs&) {
    // Detaching lets the wait run on by itself, so the event handler returns at once.
    UpdateAllAfterASecond().Detach();
}

// After the wait no member of the component is used, because the lobby may have closed in that
// second. The manager is checked again for the same reason.
Engine::Task<void> LobbyRedDot::UpdateAllAfterASecond() {
    co_await Engine::Delay(1.0f);
    if (RedDotManager::IsExist()) {
        RedDotManager::Instance()->UpdateAll();
    }
}

void LobbyRedDot::OnDestroy() {
    // Dropping the subscription stops NewDay from calling a destroyed component.
    subscriptions_.Clear();
}

}  // namespace Quarn::RedDot
