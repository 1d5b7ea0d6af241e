#include "app/autoplay/CareerErrands.h"

#include <memory>
#include <string>

#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"

namespace Quarn::Autoplay {

namespace {

// The stamina one run of a story chapter costs.
constexpr std::int64_t kRunStamina = 5;

const Common::GameSave& Save() {
    static const Common::GameSave empty;
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    return save != nullptr ? *save : empty;
}

// A guided step may leave another page shown: the battle page's errands go there first.
ErrandStep ToBattlePage() {
    return Press("the battle page", ByName("BattleButton"));
}

std::int64_t Gold() {
    return Save().Currency_Gold.Value();
}

LobbyErrand IdleIncome() {
    auto before = std::make_shared<std::int64_t>(0);
    return {"idle income collected",
            [before] {
                *before = Gold();
                return true;
            },
            {ToBattlePage(), Press("the idle income button", ByName("IdleIncomeButton")),
             Press("the collect button", ByName("CollectButton")),
             Check("the gold of the idle hours",
                   [before] {
                       return Gold() > *before ? std::string() : "collecting brought no gold";
                   }),
             PressIfShown("the close button", ByName("Close"))}};
}

LobbyErrand Quests() {
    return {"quests claimed",
            {},
            {ToBattlePage(), Press("the quest button", ByName("QuestButton")),
             PressWhileShown("a claim", ByName("Claim")),
             PressWhileShown("a milestone reward", ByName("ReceiveAll")),
             Check("the claimed quests",
                   [] {
                       const Common::GameSave& save = Save();
                       return save.QuestPoint_Daily.Value() > 0 ||
                                      save.QuestPoint_Weekly.Value() > 0
                                  ? std::string()
                                  : "no quest points were claimed";
                   }),
             Press("the close button", ByName("Close"))}};
}

LobbyErrand ChapterQuests() {
    return {"chapter quests claimed",
            {},
            {ToBattlePage(), Press("the chapter quest button", ByName("ChapterQuestButton")),
             // The panel opens on the chapter chosen next: the rewards are the one before's.
             PressIfShown("the previous chapter", ByName("PreviousChapter")),
             PressWhileShown("a chapter reward", ByName("Take")),
             Check("the taken chapter rewards",
                   [] {
                       for (const std::string& key : Save().ChapterQuest_State.keyList) {
                           if (Save().ChapterQuest_State.GetValueOrDefault(key, 1) == 0) {
                               return std::string();
                           }
                       }
                       return std::string("no chapter reward was taken");
                   }),
             Press("the close button", ByName("Close"))}};
}

LobbyErrand GoldEnhancement() {
    return {"gold enhancement bought",
            {},
            {Press("the enhancement page", ByName("EnhanceButton")),
             Press("the upgrade button", ByName("UpgradeButton")),
             Check("the enhancement level",
                   [] {
                       for (const std::string& key : Save().EnhanceGold.keyList) {
                           if (Save().EnhanceGold.GetValueOrDefault(key, 0) > 0) {
                               return std::string();
                           }
                       }
                       return std::string("no stat was enhanced");
                   }),
             PressIfShown("the result's OK", ByLabelOf("Common_OK")),
             Press("the battle page", ByName("BattleButton"))}};
}

LobbyErrand Pet() {
    return {"pet deployed",
            {},
            {ToBattlePage(), Press("the pet button", ByName("PetButton")),
             Press("a pet draw", AnyOf({ByName("DrawPetAD"), ByName("DrawPet35")})),
             PressIfShown("the draw's close button", ByName("Close", "DrawCardPanel")),
             Press("a pet card", ByName("PetCard", "PetGrid")),
             Press("the deploy button", ByName("Deploy")), Press("a free slot", ByName("PetSlot0")),
             Check("the deployed pet",
                   [] {
                       for (const int slot : Save().Pet_Slot.keyList) {
                           if (!Save().Pet_Slot.GetValueOrDefault(slot).value_or("").empty()) {
                               return std::string();
                           }
                       }
                       return std::string("no pet is deployed");
                   }),
             PressWhileShown("the close button", ByName("Close"))}};
}

LobbyErrand Stamina() {
    auto before = std::make_shared<std::int64_t>(0);
    return {"stamina bought",
            [before] {
                *before = Save().CurrentStamina.Value();
                return *before < kRunStamina;
            },
            {Press("the stamina button", ByName("AddStaminaButton")),
             Press("a stamina offer", ByName("BuyButton")),
             Check("the stamina",
                   [before] {
                       return Save().CurrentStamina.Value() > *before ? std::string()
                                                                      : "the stamina did not grow";
                   }),
             PressWhileShown("the close button", ByName("Close"))}};
}

}  // namespace

std::vector<LobbyErrand> FirstDayErrands() {
    return {Quests(), ChapterQuests()};
}

std::vector<LobbyErrand> SecondDayErrands() {
    return {IdleIncome(), GoldEnhancement(), Pet(), Stamina()};
}

}  // namespace Quarn::Autoplay
