/*
 * Builds the lobby errands the scripted player works through on its first and second career day.
 * Each errand is a title, an optional callback that can note a starting value, and a row of steps
 * that press buttons and check the save. The checks are lambdas, so they read the save when they
 * are called and not when the list is built; an empty text means the check passed, any other text
 * is the reason it did not. The days are linked through the save: the second day's scroll errand
 * needs the scroll drawn and the slot unlock started on the first.
 */
#include "app/autoplay/CareerErrands.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/autoplay/CareerRecord.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/widgets/Button.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "lobby/scrollbook/UIScrollItem.h"
#include "scrolls/ScrollData.h"

namespace Quarn::Autoplay {

namespace {

// The stamina one run of a story chapter costs.
constexpr std::int64_t kRunStamina = 5;

// Asks the manager anew on each call, so a check sees the save as it is at that moment. Without a
// current save the shared empty one is returned, which lets callers read fields without a null
// test.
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
    // Both lambdas outlive this function and may be copied along with the errand, so the number
    // they share lives on the heap. A plain local captured by reference would dangle.
    auto before = std::make_shared<std::int64_t>(0);
    return {"idle income collected",
            [before] {
                *before = Gold();
                // The errand has no condition of its own, unlike Stamina(); the callback is here
                // to note the gold before the collect button is pressed.
                return true;
            },
            {ToBattlePage(), Press("the idle income button", ByName("IdleIncomeButton")),
             Press("the collect button", ByName("CollectButton")),
             Check("the gold of the idle hours",
                   [before] {
                       // Compares with the noted gold, since a player who has won a run already
                       // owns some: 300 before and 300 after fails, 301 passes.
                       return Gold() > *before ? std::string() : "collecting brought no gold";
                   }),
             PressIfShown("the close button", ByName("Close"))}};
}

// Single claims are pressed until none is shown, and only then the milestone rewards. The check
// follows both, while the panel is still open.
LobbyErrand Quests() {
    return {"quests claimed",
            {},
            {ToBattlePage(), Press("the quest button", ByName("QuestButton")),
             PressWhileShown("a claim", ByName("Claim")),
             PressWhileShown("a milestone reward", ByName("ReceiveAll")),
             Check("the claimed quests",
                   [] {
                       // Points of either kind are enough, and the totals are read as they stand,
                       // with no starting value noted.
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
                       // State 0 marks a taken reward. The default of 1 keeps a key without a
                       // value from passing as taken: states 1 and 0 pass at the second key, 1 and
                       // 1 fall through to the reason.
                       for (const std::string& key : Save().ChapterQuest_State.keyList) {
                           if (Save().ChapterQuest_State.GetValueOrDefault(key, 1) == 0) {
                               return std::string();
                           }
                       }
                       return std::string("no chapter reward was taken");
                   }),
             Press("the close button", ByName("Close"))}};
}

// Leaves the battle page and so ends by pressing its button, where errands that only open a panel
// end by closing it. The OK press is conditional because the result may not be shown.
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
                       // The text is wrapped in std::string because a lambda without a declared
                       // return type needs the same type in all its returns.
                       return std::string("no stat was enhanced");
                   }),
             PressIfShown("the result's OK", ByLabelOf("Common_OK")),
             Press("the battle page", ByName("BattleButton"))}};
}

// The order of the presses matters: either draw button will do, the draw's panel must be out of
// the way before a card of the grid is pressed, and the slot is chosen only after the deploy
// button.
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
                       // A slot without a value and a slot holding an empty text both count as
                       // free. DeployedPets() in CareerRecord.cpp is stricter: it also wants the
                       // pet's level above 0.
                       for (const int slot : Save().Pet_Slot.keyList) {
                           if (!Save().Pet_Slot.GetValueOrDefault(slot).value_or("").empty()) {
                               return std::string();
                           }
                       }
                       return std::string("no pet is deployed");
                   }),
             PressWhileShown("the close button", ByName("Close"))}};
}

// The book's first slot: of the "Normal" kind, the one a new player can unlock by waiting.
constexpr const char* kFirstBookSlot = "ScrollSlot_0";

// A scroll counts as owned from level 1; a listed name at level 0 does not.
bool OwnsABookScroll() {
    for (const std::string& name : Save().ScrollBook_ScrollLevel.keyList) {
        if (Save().ScrollBook_ScrollLevel.GetValueOrDefault(name, 0) > 0) {
            return true;
        }
    }
    return false;
}

// A visible cell of the book's list that shows an owned scroll not yet in the preset.
ButtonFinder AnOwnedBookScroll() {
    return [](const std::vector<SeenButton>& buttons) {
        // Read once per search and not once per button, and inside the lambda, so that each search
        // sees the preset as it is then.
        const std::vector<std::string> equipped = EquippedBookScrolls(Save());
        for (const SeenButton& seen : buttons) {
            // Buttons that are not cells of the scroll list have no such component and are passed
            // over. The null tests must stay ahead of the read of scrollData->Name.
            const auto* item = seen.button->GetSceneObject().GetComponent<Lobby::UIScrollItem>();
            if (item != nullptr && item->isOwned && item->scrollData != nullptr &&
                std::find(equipped.begin(), equipped.end(), item->scrollData->Name) ==
                    equipped.end()) {
                return std::optional<SeenButton>(seen);
            }
        }
        // No match gives an empty optional. Its type is spelled out to agree with the return
        // inside the loop.
        return std::optional<SeenButton>();
    };
}

// A chest of the store for the book's scroll.
LobbyErrand BookScrollDrawn() {
    // Which scroll comes out depends on the chest draws. The career's first leg seeds them so that
    // the scroll is of the first slot's kind; another kind would leave BookScroll() nothing to
    // equip there.
    return {"book scroll drawn",
            {},
            {Press("the store page", ByName("StoreButton")),
             Press("a scroll chest", ByName("BuyOne", "Chest0")),
             PressIfShown("the draw's close button", ByName("Close", "DrawCardPanel")),
             Check("the drawn scroll",
                   [] {
                       return OwnsABookScroll() ? std::string()
                                                : "the chest gave no scroll to the book";
                   }),
             Press("the battle page", ByName("BattleButton"))}};
}

// The first slot's unlock started, so its timer has run out by the next day.
LobbyErrand BookSlotUnlocking() {
    return {"book slot unlocking",
            {},
            {Press("the scroll book page", ByName("ScrollBookButton")),
             Press("the first book slot", ByName(kFirstBookSlot)),
             Press("the slot's unlock button", ByName("UnlockButton", kFirstBookSlot)),
             Press("the timed unlock", ByLabelOf("ScrollBook_StartUnlock")),
             Check("the unlocking slot",
                   [] {
                       // Index 0 is the first slot, the one named by kFirstBookSlot.
                       return Save().ScrollBook_UnlockingIdx.Value() == 0
                                  ? std::string()
                                  : "the first book slot is not unlocking";
                   }),
             Press("the battle page", ByName("BattleButton"))}};
}

// The slot unlocked overnight: pressing it scrolls the book's list to its kind, where the
// drawn scroll is equipped.
LobbyErrand BookScroll() {
    return {"book scroll equipped",
            {},
            {Press("the scroll book page", ByName("ScrollBookButton")),
             Press("the first book slot", ByName(kFirstBookSlot)),
             Press("an owned scroll", AnOwnedBookScroll()),
             Press("the equip button", ByName("UseButton")),
             Check("the book's preset",
                   [] {
                       // Looks only at the preset now in use; one named scroll in it is enough.
                       return EquippedBookScrolls(Save()).empty()
                                  ? "no scroll is in the book's preset"
                                  : std::string();
                   }),
             Press("the battle page", ByName("BattleButton"))}};
}

LobbyErrand Stamina() {
    auto before = std::make_shared<std::int64_t>(0);
    return {"stamina bought",
            [before] {
                *before = Save().CurrentStamina.Value();
                // True only when the stamina does not cover one run: 4 asks for the purchase, 5
                // does not. The value is noted either way and is what the check below compares
                // with.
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

// The draw and the unlock belong to this day because BookScroll() needs both done, and the
// unlock's timer needs the night to run out.
std::vector<LobbyErrand> FirstDayErrands() {
    return {Quests(), ChapterQuests(), BookScrollDrawn(), BookSlotUnlocking()};
}

// The idle income comes first, so its gold is in the save before the enhancement is bought.
// Stamina comes last, so its callback sees what the other errands have left.
std::vector<LobbyErrand> SecondDayErrands() {
    return {IdleIncome(), GoldEnhancement(), Pet(), BookScroll(), Stamina()};
}

}  // namespace Quarn::Autoplay
