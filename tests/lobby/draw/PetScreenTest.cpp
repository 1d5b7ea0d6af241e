// The pet screen as the lobby opens it: the list and its order, the slots, deployment through
// both slot panels, the pet draw and its result panel, the draw information and the detail.
#include <gtest/gtest.h>

#include <any>

#include "engine/ui/Text.h"
#include "framework/events/BusEvents.h"
#include "framework/save/GameSave.h"
#include "lobby/pets/GachaInfoPanel.h"
#include "lobby/pets/PetDeployPanel.h"
#include "lobby/pets/PetDetailPanel.h"
#include "lobby/pets/PetSelectDeployPanel.h"
#include "lobby/pets/PetSlot.h"
#include "tests/lobby/draw/DrawsSceneFixture.h"

namespace Quarn::Testing {
namespace {

using Lobby::PetDetailPanel;

class PetScreenTest : public DrawsSceneFixture {
protected:
    static void Own(Common::GameSave& save, const std::string& id, int level = 1, int exp = 0) {
        save.Pet_Level.Set(id, level);
        save.Pet_Exp.Set(id, exp);
    }
    std::string SlotText(int slot) {
        Engine::SceneObject* lock = Object("PetSlot" + std::to_string(slot))->FindChild("Lock");
        return lock->ActiveSelf()
                   ? lock->FindChild("LockText")->GetComponent<Engine::Text>()->GetText()
                   : "";
    }
};

TEST_F(PetScreenTest, ANewPlayerSeesEveryListedPetNotOwnedAndTheSlotsTheLevelOpens) {
    EnterLobby();
    Lobby::UIEnhancePet& screen = PetScreen();
    EXPECT_TRUE(screen.IsOpen());
    Engine::SceneObject& grid = *screen.m_petGridContainer;
    // The cat must be owned before it is listed; the rest go rarer first, then by id.
    EXPECT_EQ(ShownCards(grid),
              (std::vector<std::string>{"Pet_Dragonling", "Pet_Fox", "Pet_SnowOwl", "Pet_Hedgehog",
                                        "Pet_Pup"}));
    for (Engine::SceneObject* child : grid.Children()) {
        if (child->ActiveSelf()) {
            EXPECT_TRUE(child->FindChild("NotOwned")->ActiveSelf()) << child->Name();
        }
    }
    EXPECT_EQ(SlotText(0), "");
    EXPECT_TRUE(Object("PetSlot0")->FindChild("EmptyHint")->ActiveSelf());
    EXPECT_EQ(SlotText(1), "Opens at draw level 2");
    EXPECT_EQ(SlotText(2), "Opens at draw level 4");
    // A locked slot ignores the tap; an open empty one asks for a pet.
    Object("PetSlot1")->GetComponent<Lobby::PetSlot>()->OnClicked();
    EXPECT_EQ(Find<Lobby::PetSelectDeployPanel>(), nullptr);
    Press("PetSlot0");
    driver->RunFrames(3);
    ASSERT_NE(Find<Lobby::PetSelectDeployPanel>(), nullptr);
    EXPECT_EQ(Find<Lobby::PetSelectDeployPanel>()->m_slotIdx, 0);
}

TEST_F(PetScreenTest, ACoinDrawPaysOnceGrantsThePetsAndSavesBothTogether) {
    EnterLobby([](Common::GameSave& save) { save.Currency_PetGachaCoin.Set(30, "Test"); });
    PetScreen();
    Lobby::UIEnhancePet::DrawRandom().Seed(42);
    ForgetWrittenSave();
    Buy("DrawPet35");
    EXPECT_EQ(Save().Currency_PetGachaCoin.Value(), 0);
    ASSERT_EQ(Count("DrawPet"), 1);
    // 35 pets at level 1 (20 to the next): level 2 with 15 left over.
    EXPECT_EQ(Save().Pet_GachaLevel.Value(), 2);
    EXPECT_EQ(Save().Pet_GachaExp.Value(), 15);
    int copies = 0;
    for (const std::string& id : Save().Pet_Exp.keyList) {
        copies += Save().Pet_Exp.GetValueOrDefault(id);
        EXPECT_EQ(Save().Pet_Level.GetValueOrDefault(id), 1) << id;
    }
    EXPECT_EQ(copies, 35);
    EXPECT_TRUE(SaveWritten()) << "the first draw of the app run writes the save";

    // The result panel: one cell per pet drawn, buy again at 30 and buy more at 300 coins.
    Lobby::DrawCardPanel* panel = ResultPanel();
    ASSERT_NE(panel, nullptr);
    driver->RunFrames(60);
    EXPECT_TRUE(panel->Revealed());
    EXPECT_EQ(panel->Cells().size(), static_cast<std::size_t>(Save().Pet_Exp.Count()));
    EXPECT_TRUE(panel->m_buyAgainButton->GetSceneObject().ActiveSelf());
    EXPECT_EQ(panel->m_buyAgainButton->buyButtonSetting->currencyPrice, Framework::Decimal(30));
    EXPECT_EQ(panel->m_buyMoreButton->buyButtonSetting->currencyPrice, Framework::Decimal(300));
    // Buy again with no coins left: refused, nothing drawn.
    Buy("BuyAgain");
    EXPECT_EQ(Count("DrawPet"), 1);
    EXPECT_EQ(Save().Pet_GachaExp.Value(), 15);

    const int level = Save().Pet_GachaLevel.Value();
    const int owned = Save().Pet_Level.Count();
    Common::GameSave& again = Restart();
    EXPECT_EQ(again.Currency_PetGachaCoin.Value(), 0);
    EXPECT_EQ(again.Pet_GachaLevel.Value(), level);
    EXPECT_EQ(again.Pet_Level.Count(), owned);
}

TEST_F(PetScreenTest, ThreeAdvertisementDrawsADayThenTheButtonRestsUntilTheNextDay) {
    EnterLobby([](Common::GameSave& save) { save.DailyLimitPurchaseTimes.Set("PetGachaAD", 1); });
    Lobby::UIEnhancePet& screen = PetScreen();
    BuyButton::UIBuyButton& ad = *screen.m_DrawPetBtn_AD;
    EXPECT_TRUE(ad.IsButtonAvailable());
    // The reward of the advertisement runs the button's action.
    ad.onClickCallback();
    driver->RunFrames(3);
    EXPECT_EQ(Save().DailyLimitPurchaseTimes.GetValueOrDefault("PetGachaAD"), 2);
    ASSERT_NE(ResultPanel(), nullptr);
    EXPECT_TRUE(ResultPanel()->m_buyAgainButton->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(ResultPanel()->m_buyMoreButton->GetSceneObject().ActiveSelf());
    ad.onClickCallback();
    driver->RunFrames(3);
    EXPECT_EQ(Save().DailyLimitPurchaseTimes.GetValueOrDefault("PetGachaAD"), 3);
    EXPECT_FALSE(ResultPanel()->m_buyAgainButton->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(ad.IsButtonAvailable());
    // Sixty pets: level 1 needs 20, level 2 needs 60.
    EXPECT_EQ(Save().Pet_GachaLevel.Value(), 2);
    EXPECT_EQ(Save().Pet_GachaExp.Value(), 40);

    Save().DailyLimitPurchaseTimes.Clear();
    Bus::Send<Bus::NewDay>();
    EXPECT_TRUE(ad.IsButtonAvailable());
    EXPECT_EQ(ad.buyButtonSetting->buttonText, "3/3");
}

TEST_F(PetScreenTest, SlotsTakeOwnedPetsFromBothPanelsAndTheListFollows) {
    EnterLobby([](Common::GameSave& save) {
        save.Pet_GachaLevel = 4;
        Own(save, "Pet_Pup");
        Own(save, "Pet_Fox");
        Own(save, "Pet_Dragonling");
    });
    Lobby::UIEnhancePet& screen = PetScreen();
    auto choose = [this](int slot, const std::string& pet) {
        Bus::Send<Bus::OpenPetSelectDeployPanel>(slot);
        driver->RunFrames(3);
        auto* panel = Find<Lobby::PetSelectDeployPanel>();
        for (auto& card : panel->m_pets.cards) {
            if (card->GetPetID() == pet) {
                card->OnClicked();
            }
        }
        driver->RunFrames(3);
    };
    choose(1, "Pet_SnowOwl");  // not owned: nothing happens
    EXPECT_EQ(Save().Pet_Slot.Count(), 0);
    EXPECT_EQ(Count("OnPetEquip"), 0);
    choose(1, "Pet_Fox");
    EXPECT_EQ(Save().Pet_Slot.GetValueOrDefault(1).value_or(""), "Pet_Fox");
    choose(0, "Pet_Fox");  // moves out of slot 1
    EXPECT_EQ(Save().Pet_Slot.GetValueOrDefault(0).value_or(""), "Pet_Fox");
    EXPECT_EQ(Save().Pet_Slot.GetValueOrDefault(1).value_or(""), "");

    Bus::Send<Bus::OpenPetDeployPanel>(std::string("Pet_Dragonling"));
    driver->RunFrames(3);
    auto* deploy = Find<Lobby::PetDeployPanel>();
    ASSERT_NE(deploy, nullptr);
    deploy->OnClickDeploy(0);  // replaces the fox
    EXPECT_EQ(Save().Pet_Slot.GetValueOrDefault(0).value_or(""), "Pet_Dragonling");
    Own(Save(), "Pet_Pup");
    Bus::Send<Bus::OpenPetDeployPanel>(std::string("Pet_Pup"));
    driver->RunFrames(3);
    deploy->OnClickDeploy(2);
    EXPECT_EQ(Save().Pet_Slot.GetValueOrDefault(2).value_or(""), "Pet_Pup");
    driver->RunFrames(2);
    // Deployed by slot, then owned by rarity, then the others by rarity and id.
    EXPECT_EQ(ShownCards(*screen.m_petGridContainer),
              (std::vector<std::string>{"Pet_Dragonling", "Pet_Pup", "Pet_Fox", "Pet_SnowOwl",
                                        "Pet_Hedgehog"}));
    EXPECT_TRUE(screen.m_petSlots[0]->m_PetCard->GetSceneObject().ActiveSelf());
    EXPECT_EQ(screen.m_petSlots[0]->m_PetCard->GetPetID(), "Pet_Dragonling");

    // A slot the draw level has not opened takes nothing.
    Save().Pet_GachaLevel = 1;
    Bus::Send<Bus::OpenPetDeployPanel>(std::string("Pet_Fox"));
    driver->RunFrames(3);
    deploy->OnClickDeploy(1);
    EXPECT_EQ(Save().Pet_Slot.GetValueOrDefault(1).value_or(""), "");
}

TEST_F(PetScreenTest, TheDrawInformationPagesThroughTheLevelsWithTheOddsDrawn) {
    EnterLobby([](Common::GameSave& save) { save.Pet_GachaLevel = 2; });
    Bus::Send<Bus::OpenGachaInfo>();
    driver->RunFrames(3);
    auto* panel = Find<Lobby::GachaInfoPanel>();
    ASSERT_NE(panel, nullptr);
    auto rates = [panel] {
        std::vector<std::string> shown;
        for (auto& row : panel->m_rowsPool) {
            if (row->GetSceneObject().ActiveSelf()) {
                shown.push_back(row->m_txtRate->GetText());
            }
        }
        return shown;
    };
    EXPECT_EQ(panel->m_txtLevel->GetText(), "LV.2");
    EXPECT_EQ(rates(), (std::vector<std::string>{"70.00%", "25.00%", "5.00%"}));
    panel->OnClickPrev();
    panel->OnClickPrev();
    EXPECT_EQ(panel->m_txtLevel->GetText(), "LV.1");
    EXPECT_FALSE(panel->m_btnPrev->ActiveSelf());
    for (int i = 0; i < 6; ++i) {
        panel->OnClickNext();
    }
    EXPECT_EQ(panel->m_txtLevel->GetText(), "LV.5");
    EXPECT_FALSE(panel->m_btnNext->ActiveSelf());
}

TEST_F(PetScreenTest, TheDetailLevelsUpResetsWithARefundAndTakesThePetOut) {
    EnterLobby([](Common::GameSave& save) {
        Own(save, "Pet_Pup", 1, 1);
        save.Currency_PetFood.Set(1, "Test");
        save.Pet_Slot.Set(0, std::string("Pet_Pup"));
    });
    Bus::Send<Bus::OpenPetDetailPanel>(std::string("Pet_Pup"));
    driver->RunFrames(3);
    PetDetailPanel* panel = Find<PetDetailPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->m_UnequipBtn->ActiveSelf());
    EXPECT_FALSE(panel->m_EquipBtn->ActiveSelf());
    // A pet drawn once goes from level 1 to 2 for 1 copy and 1 food.
    Buy("Upgrade");
    EXPECT_EQ(Save().Pet_Level.GetValueOrDefault("Pet_Pup"), 2);
    EXPECT_EQ(Save().Pet_Exp.GetValueOrDefault("Pet_Pup"), 0);
    EXPECT_EQ(Save().Currency_PetFood.Value(), 0);
    EXPECT_EQ(Count("OnPetUpgraded"), 1);

    // Food for exactly three more levels (1, 2 and 3), short of the fourth (4): to the maximum
    // spends it and keeps the rest.
    Save().Pet_Exp.Set("Pet_Pup", 5);
    Save().Currency_PetFood.Set(1 + 2 + 3 + 3, "Test");
    EXPECT_EQ(panel->GetCanUpgradeLevel(), 5);
    panel->OnClickUpgradeToMax();
    EXPECT_EQ(Save().Pet_Level.GetValueOrDefault("Pet_Pup"), 5);
    EXPECT_EQ(Save().Pet_Exp.GetValueOrDefault("Pet_Pup"), 2);
    EXPECT_EQ(Save().Currency_PetFood.Value(), 3);

    // Reset refunds the food and copies of levels 1 to 4, back at level 1.
    panel->OnClickReset();
    EXPECT_EQ(Save().Pet_Level.GetValueOrDefault("Pet_Pup"), 1);
    EXPECT_EQ(Save().Pet_Exp.GetValueOrDefault("Pet_Pup"), 2 + 4);
    EXPECT_EQ(Save().Currency_PetFood.Value(), 3 + 1 + 1 + 2 + 3);

    // Level 99 with plenty: one upgrade reaches 100, the button reads full, no offer to go on.
    Save().Pet_Level.Set("Pet_Pup", 99);
    Save().Pet_Exp.Set("Pet_Pup", 100000);
    Save().Currency_PetFood.Set(100000, "Test");
    panel->RefreshView();
    panel->m_btnUpgrade->Click();
    EXPECT_EQ(Save().Pet_Level.GetValueOrDefault("Pet_Pup"), 100);
    EXPECT_FALSE(panel->m_upgradeToMaxBtn->ActiveSelf());
    EXPECT_EQ(panel->m_btnUpgrade->buyButtonSetting->buttonText, "Max level");
    EXPECT_EQ(panel->GetCanUpgradeLevel(), 0);

    panel->OnClickUnequip();
    EXPECT_EQ(Save().Pet_Slot.GetValueOrDefault(0).value_or(""), "");
    EXPECT_EQ(Count("OnPetEquip"), 1);
}

}  // namespace
}  // namespace Quarn::Testing
