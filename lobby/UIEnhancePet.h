// UIEnhancePet: the lobby's pet screen: every pet's card, the deploy slots and the pet draw.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/config/ItemRarity.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/panels/UIPanel.h"
#include "lobby/pets/PetCardList.h"
#include "lobby/pets/PetGacha.h"

namespace Engine {
class Random;
class Slider;
class Text;
}  // namespace Engine
namespace Quarn::Game {
struct GachaLevelData;
}
namespace Quarn::BuyButton {
class BuyButtonSetting;
class UIBuyButton;
}  // namespace Quarn::BuyButton
namespace Quarn::Store {
class DrawSaveCadence;
}

namespace Quarn::Lobby {

class PetSlot;

/// The lobby's pet screen. It lists every pet as a card (deployed first, then owned, rarer
/// first), shows the three deploy slots, and draws batches of pets for an advertisement (three
/// a day) or for pet coins. A pet of a batch is drawn in two steps: a rarity is rolled from the
/// weights of the account's draw level row, then one pet of that rarity is picked. The roll
/// searches the row's stored running sums, so a batch of thousands costs a binary search each.
/// A draw grants the pets, announces them for the result panel ("DrawPet") and writes the save
/// after the payment and the pets are both in it.
class UIEnhancePet : public UI::UIPanel {
public:
    /// The rarity each weight slot of a level row weighs, in slot order.
    static constexpr std::array<Common::ItemRarity, 6> kRarityByIndex = {
        Common::ItemRarity::Normal,    Common::ItemRarity::Rare,   Common::ItemRarity::Epic,
        Common::ItemRarity::Legendary, Common::ItemRarity::Mystic, Common::ItemRarity::Immortal};
    static constexpr const char* AdKey = "PetGachaAD";
    static constexpr int dailyAdTimes = 3;

    // --- set by the screen's template -----------------------------------------------------
    std::vector<Engine::Ref<PetSlot>> m_petSlots;
    Engine::Ref<Engine::SceneObject> m_petGridContainer;
    PetCardList::CardTemplate m_petCardTemplate;
    Engine::Ref<BuyButton::UIBuyButton> m_DrawPetBtn_AD;
    Engine::Ref<BuyButton::UIBuyButton> m_DrawPetBtn_15;
    Engine::Ref<BuyButton::UIBuyButton> m_DrawPetBtn_30;
    Engine::Ref<Engine::Text> m_levelText;
    Engine::Ref<Engine::Text> m_expText;
    Engine::Ref<Engine::Slider> m_expSlider;
    /// The draw level rows (row i is level i + 1); none: every roll is Normal.
    const std::vector<Game::GachaLevelData>* m_gachaLevels = nullptr;

    PetCardList m_petCards;

    void OnStart() override;
    void OnDestroy() override;

    void UpdateEquipSlots(Event::EventArgs& args);
    void InitPetList();
    void UpdatePetList() { m_petCards.Update(); }
    void SortPetList() { m_petCards.Sort(); }

    /// The whole draw of count pets, already paid: draws, grants, announces, saves, refreshes.
    void OnPetGacha(int count);
    void UpdateGachaMachines(Event::EventArgs& args);
    void UpdateGachaMachines();
    void UpdateLevelBar();
    /// Asks the hub for the draw level information.
    void OnPetLevelInfo();

    /// The draw's logic, kept with the screen (its buckets live as long as the screen).
    PetGacha& Gacha() { return gacha_; }

    /// One rarity roll on a level row: r uniform in [0, totalWeight) (0 for a total of 0 or
    /// below), then the first slot whose running sum is at least r + 1. `Normal` when that slot
    /// is past the table or past the stored sums (no weights, or a damaged row).
    static Common::ItemRarity RollRarity(const Game::GachaLevelData& gachaLevelData,
                                         Engine::Random& random);
    /// The same with the draw's own random source.
    static Common::ItemRarity RollRarity(const Game::GachaLevelData& gachaLevelData);
    /// The draw's random source: seeded once per app run from the device (reseed it for
    /// repeatable draws).
    static Engine::Random& DrawRandom();
    /// The draws since the app started, which decide when a draw writes the save.
    static Store::DrawSaveCadence& buyTimes();

private:
    /// The button of an offer (30 for the advertisement, 35, 350 or 3500 for coins).
    BuyButton::BuyButtonSetting Offer(int count);
    const std::vector<Game::GachaLevelData>& Levels() const;

    PetGacha gacha_;
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Lobby
