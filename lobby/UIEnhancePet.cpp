// UIEnhancePet: the lobby's pet screen: every pet's card, the deploy slots and the pet draw.
#include "lobby/UIEnhancePet.h"

#include <algorithm>
#include <optional>
#include <random>

#include "economy/draw/DrawSaveCadence.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Slider.h"
#include "framework/attributes/AttributeValueTraits.h"
#include "framework/buybuttons/BuyButtonEvents.h"
#include "framework/buybuttons/BuyButtonSetting.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/tables/GachaLevelConfigs.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/values/NumberFormat.h"
#include "lobby/pets/PetLobby.h"
#include "lobby/pets/PetSlot.h"

namespace Quarn::Lobby {

namespace {

using BuyButton::BuyButtonSetting;

// Runs the pet screen: it rolls rarities from weighted level rows, builds the draw buttons and
// carries out the draws. Offer packs a price or an advertisement count together with an action,
// and that action leads to OnPetGacha, which draws and grants the pets, announces the result on
// the bus, saves when due and refreshes the screen. The announcement carries new offers, so a
// follow-up draw comes back through the same path. Counts, level and experience are read from the
// current save, while the random generator and the save cadence are shared by all instances of the
// screen.
struct CoinOffer {
    int count;
    int price;
    const char* reason;
    const char* desc;
};
// The count is the key Offer searches by, and the numbers in the reasons follow the price, not the
// count. No entry may use 30, because Offer takes that count as the advertisement draw before it
// looks here.
constexpr CoinOffer kCoinOffers[] = {{35, 30, "PetGacha30", "x35"},
                                     {350, 300, "PetGacha300", "x350"},
                                     {3500, 3000, "PetGacha3000", "x3500"}};

int AdTimesToday() {
    const Common::GameSave* save = PetLobby::Save();
    // With no save loaded the count is zero, as if no advertisement draw had been used.
    return save != nullptr ? save->DailyLimitPurchaseTimes.GetValueOrDefault(UIEnhancePet::AdKey)
                           : 0;
}

}  // namespace

Common::ItemRarity UIEnhancePet::RollRarity(const Game::GachaLevelData& gachaLevelData,
                                            Engine::Random& random) {
    const int total = gachaLevelData.totalWeight;
    const int r = total > 0 ? random.Range(0, total) : 0;
    const std::vector<std::int32_t>& sums = gachaLevelData.prefixSums;
    // Finds the first running sum that reaches r + 1. With sums 70, 95, 100 a roll of 69 looks for
    // 70 and gives index 0, while 70 looks for 71 and gives index 1. The added one keeps a zero
    // weight unreachable: with sums 0, 100 a roll of 0 looks for 1 and skips the first slot. The
    // sums must not decrease.
    const auto found = std::lower_bound(sums.begin(), sums.end(), r + 1);
    const auto index = static_cast<std::size_t>(found - sums.begin());
    if (found == sums.end()) {
        // No weights give Normal by design; a stored total beyond the sums is a damaged row,
        // whose roll must not land on a slot the sums do not weigh.
        if (!sums.empty()) {
            // For example, a total of 120 over sums ending at 100 can roll 110, which no slot
            // covers. An empty row is not logged.
            Engine::Log::Error("RollRarity: the level row's total {} exceeds its sums ({})", total,
                               sums.back());
        }
        return Common::ItemRarity::Normal;
    }
    // A row with more slots than there are rarities falls back to Normal instead of reading past
    // the table.
    return index < kRarityByIndex.size() ? kRarityByIndex[index] : Common::ItemRarity::Normal;
}

Common::ItemRarity UIEnhancePet::RollRarity(const Game::GachaLevelData& gachaLevelData) {
    return RollRarity(gachaLevelData, DrawRandom());
}

Engine::Random& UIEnhancePet::DrawRandom() {
    // Seeded once, on first use, and then kept, so reopening the screen continues the sequence
    // rather than starting a new one.
    static Engine::Random random{std::random_device{}()};
    return random;
}

Store::DrawSaveCadence& UIEnhancePet::buyTimes() {
    // Static so that the count of draws since the last write survives the screen being destroyed
    // and made again.
    static Store::DrawSaveCadence cadence;
    return cadence;
}

const std::vector<Game::GachaLevelData>& UIEnhancePet::Levels() const {
    // Stands in when no table is assigned, so callers can test the size without a null check and
    // the returned reference stays valid.
    static const std::vector<Game::GachaLevelData> none;
    return m_gachaLevels != nullptr ? *m_gachaLevels : none;
}

void UIEnhancePet::OnStart() {
    UIPanel::OnStart();
    Event::EventArgs none;
    UpdateEquipSlots(none);
    InitPetList();
    UpdateGachaMachines();
    UpdateLevelBar();
    subscriptions_.Add(Bus::Subscribe<Bus::OnPetEquip>(this, &UIEnhancePet::UpdateEquipSlots));
    using Machines = void (UIEnhancePet::*)(Event::EventArgs&);
    // UpdateGachaMachines has two overloads, so the cast picks the one with the event signature. A
    // new day changes the advertisement count shown on the button.
    subscriptions_.Add(Bus::Subscribe<Bus::NewDay>(
        this, static_cast<Machines>(&UIEnhancePet::UpdateGachaMachines)));
}

void UIEnhancePet::OnDestroy() {
    subscriptions_.Clear();
    UIPanel::OnDestroy();
}

void UIEnhancePet::UpdateEquipSlots(Event::EventArgs&) {
    // Sorted again on every equip change, before the slots are set up.
    SortPetList();
    for (auto& slot : m_petSlots) {
        if (slot) {
            slot->Setup();
        }
    }
}

void UIEnhancePet::InitPetList() {
    m_petCards.Build(m_petGridContainer.Get(), m_petCardTemplate, false);
}

BuyButtonSetting UIEnhancePet::Offer(int count) {
    // The actions below may be pressed from another panel after this screen is gone, so they hold
    // a Ref and check it instead of capturing this.
    Engine::Ref<UIEnhancePet> self = this;
    if (count == 30) {
        const int t = AdTimesToday();
        auto draw = [self] {
            Common::GameSave* save = PetLobby::Save();
            UIEnhancePet* live = self.Get();
            if (save == nullptr || live == nullptr) {
                return;
            }
            // The use is booked before the draw because OnPetGacha reads the count to decide
            // whether to offer another. The sum stops at the largest value instead of wrapping.
            save->DailyLimitPurchaseTimes.Set(
                AdKey, Framework::AttributeValueTraits<std::int32_t>::SaturatingSum(
                           save->DailyLimitPurchaseTimes.GetValueOrDefault(AdKey), 1));
            live->OnPetGacha(30);
        };
        // The label shows what is left: with a limit of 3 and one used it reads "2/3".
        return BuyButtonSetting(true, draw, BuyButton::ButtonColor::Blue, std::string("x30"),
                                PetLobby::Fill("{0}/{1}", {dailyAdTimes - t, dailyAdTimes}));
    }
    for (const CoinOffer& offer : kCoinOffers) {
        if (offer.count == count) {
            const int drawn = offer.count;
            // The price travels in the setting; the action only starts the draw.
            return BuyButtonSetting(
                "Currency_PetGachaCoin", Framework::Decimal(offer.price), offer.reason,
                [self, drawn] {
                    if (UIEnhancePet* live = self.Get()) {
                        live->OnPetGacha(drawn);
                    }
                },
                BuyButton::ButtonColor::Blue, std::string(offer.desc));
        }
    }
    // An unknown count gives a grey setting without an action.
    return BuyButtonSetting("", {}, BuyButton::ButtonColor::Gray);
}

void UIEnhancePet::OnPetGacha(int count) {
    Common::GameSave* save = PetLobby::Save();
    const Game::PetConfig* pets = PetLobby::Config();
    if (save == nullptr || pets == nullptr) {
        Engine::Log::Error("UIEnhancePet: no save or pet catalogue to draw pets with");
        return;
    }
    PetGacha::Items drawn = gacha_.GetPets(count, *save, *pets, Levels(), DrawRandom());
    // Granted before the result is announced, so listeners find the pets already in the save.
    PetGacha::GrantPets(drawn, *save);

    std::optional<BuyButtonSetting> again;
    std::optional<BuyButtonSetting> more;
    if (count == 30) {
        // The draw just made is already counted. With a limit of 3, the third draw gives 3 <= 2,
        // which fails, so no repeat is offered.
        if (AdTimesToday() <= dailyAdTimes - 1) {
            again = Offer(30);
        }
    } else if (count == 35) {
        // A coin draw offers itself again and the next larger one; the largest has nothing above
        // it.
        again = Offer(35);
        more = Offer(350);
    } else if (count == 350) {
        again = Offer(350);
        more = Offer(3500);
    } else if (count == 3500) {
        again = Offer(3500);
    }
    // The listeners get pointers to local settings, so they must copy them during the dispatch.
    Bus::Send<Bus::DrawPet>(again ? &*again : nullptr, more ? &*more : nullptr, drawn);
    Bus::Send<Bus::UpdateRedDot>(std::string("Enhance.Pet"));

    // Written after the pets are granted, so the save never holds the payment without them.
    if (buyTimes().Count()) {
        // Count runs for each completed draw, and the save is written only when it returns true.
        if (Common::GameSaveManager* keeper = Common::GameSaveManager::Current()) {
            keeper->SaveGame();
        }
    }
    Event::EventArgs none;
    UpdateEquipSlots(none);
    UpdatePetList();
    // Offers are rebuilt so that the advertisement label and its availability match the new count.
    UpdateGachaMachines();
    UpdateLevelBar();
}

void UIEnhancePet::UpdateGachaMachines(Event::EventArgs&) {
    UpdateGachaMachines();
}

void UIEnhancePet::UpdateGachaMachines() {
    const int t = AdTimesToday();
    if (m_DrawPetBtn_AD) {
        m_DrawPetBtn_AD->Setup(Offer(30));
        m_DrawPetBtn_AD->SetButtonAvailable(
            t < dailyAdTimes, Localization::QuarnLocalization::Get("Store_OutOfDailyTimes"));
    }
    if (m_DrawPetBtn_15) {
        // This button carries the 35 draw and the next one the 350 draw, whatever the numbers in
        // their field names.
        m_DrawPetBtn_15->Setup(Offer(35));
    }
    if (m_DrawPetBtn_30) {
        m_DrawPetBtn_30->Setup(Offer(350));
    }
}

void UIEnhancePet::UpdateLevelBar() {
    const Common::GameSave* save = PetLobby::Save();
    if (save == nullptr) {
        return;
    }
    const int level = save->Pet_GachaLevel.Value();
    const int exp = save->Pet_GachaExp.Value();
    const auto& levels = Levels();
    // One is the fallback when the level has no row, so the slider's range is never empty.
    int need = 1;
    if (level >= 1 && level <= static_cast<int>(levels.size())) {
        // Levels count from one and rows from zero, so level 3 reads row 2. A requirement of zero
        // or less is raised to one.
        need = std::max(levels[static_cast<std::size_t>(level - 1)].nextLvExp, 1);
    }
    if (m_levelText) {
        m_levelText->SetText(PetLobby::Fill("LV.{0}", {level}));
    }
    if (m_expSlider) {
        // The range is set first, so the experience is placed against the requirement of the
        // current level.
        m_expSlider->SetRange(0.0f, static_cast<float>(need));
        m_expSlider->SetValueWithoutNotify(static_cast<float>(exp));
    }
    if (m_expText) {
        // With 10 rows, level 10 has nothing further to reach and shows a dash. An empty table
        // counts as the last level too.
        const bool last = level >= static_cast<int>(levels.size());
        m_expText->SetText(
            Framework::NumberFormat::Format(exp, "N0") +
            (last ? std::string(" / -") : " / " + Framework::NumberFormat::Format(need, "N0")));
    }
}

void UIEnhancePet::OnPetLevelInfo() {
    Bus::Send<Bus::OpenGachaInfo>();
}

}  // namespace Quarn::Lobby
