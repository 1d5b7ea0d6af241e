// The pause menu's list of what the run owns, in the run scene as the game builds it: a pet's
// battle scroll shows as its pet, whose tooltip tells the pet's skill, and an entry that turns
// from a pet into a scroll (after a restart) describes the scroll.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/config/ResourcesManager.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UITooltip.h"
#include "framework/events/BusEvents.h"
#include "framework/items/UIItem.h"
#include "framework/text/QuarnLocalization.h"
#include "run/BuffHelper.h"
#include "run_ui/UIManager.h"
#include "run_ui/pause/UIPauseMenuPanel.h"
#include "scrolls/BaseGameScroll.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollManager.h"
#include "tests/run/RunWiringFixture.h"

namespace Quarn::Testing {
namespace {

class PauseMenuPetsTest : public RunWiringFixture {
protected:
    Game::ScrollManager& Scrolls() { return *Game::ScrollManager::Instance(); }
    const Game::ScrollData& Entry(const std::string& name) {
        const Game::ScrollData* entry = Scrolls().Catalogue()->GetByName(name);
        EXPECT_NE(entry, nullptr) << name;
        return *entry;
    }
    void Grant(const std::string& name) { Scrolls().TriggerScroll(Entry(name).Config.get()); }

    UI::UIPauseMenuPanel& OpenMenu() {
        Bus::Send<Bus::PauseMenu>();
        driver->RunUntil(
            [this] {
                return Panels()->m_uiPauseMenuPanel && Panels()->m_uiPauseMenuPanel->IsOpen();
            },
            120);
        driver->RunFrames(30);  // the panel fills its readouts as it opens
        EXPECT_TRUE(Panels()->m_uiPauseMenuPanel);
        return *Panels()->m_uiPauseMenuPanel;
    }
    Common::UIItem& ListEntry(UI::UIPauseMenuPanel& menu, std::size_t index) {
        EXPECT_LT(index, menu.scrollItemRoot->ChildCount());
        Engine::SceneObject* child = menu.scrollItemRoot->GetChild(index);
        EXPECT_TRUE(child->ActiveSelf()) << index;
        return *child->GetComponent<Common::UIItem>();
    }
    Dialog::UITooltip* TipOf(Common::UIItem& entry) {
        Dialog::DialogManager& dialogs = *Dialog::DialogManager::Instance();
        if (Engine::SceneObject* old = dialogs.CurrentTooltip()) {
            old->Destroy();
            driver->RunFrames(1);
        }
        entry.ShowDesc();
        driver->RunUntil([&] { return dialogs.CurrentTooltip() != nullptr; }, 10);
        Engine::SceneObject* shown = dialogs.CurrentTooltip();
        return shown != nullptr ? shown->GetComponent<Dialog::UITooltip>() : nullptr;
    }
};

TEST_F(PauseMenuPetsTest, APetsBattleScrollShowsAsThePetWithItsSkill) {
    StartRun();
    Grant("CritBoost");
    Grant("Pet_FireBreath");
    ASSERT_EQ(Scrolls().ValidScrollList().size(), 2u);
    UI::UIPauseMenuPanel& menu = OpenMenu();
    ASSERT_TRUE(menu.IsOpen());
    ASSERT_TRUE(menu.scrollItemTemplate.IsValid());
    ASSERT_EQ(Scrolls().ValidScrollList().size(), 2u);

    Common::UIItem& scroll = ListEntry(menu, 0);
    EXPECT_EQ(scroll.ScrollShown(), &Entry("CritBoost"));
    Common::UIItem& pet = ListEntry(menu, 1);
    ASSERT_TRUE(pet.Item().has_value()) << "a pet scroll shows its pet";
    // The first pet of the table whose battle effect the scroll is.
    EXPECT_EQ(pet.Item()->ItemName(), "Pet_Pup");
    EXPECT_EQ(pet.Item()->ItemAmount(), Framework::Decimal(1));
    if (pet.m_itemName) {
        EXPECT_FALSE(pet.m_itemName->GetSceneObject().ActiveSelf()) << "no name";
    }

    Dialog::UITooltip* tip = TipOf(pet);
    ASSERT_NE(tip, nullptr);
    const Game::BaseGameScroll& effect = *Entry("Pet_FireBreath").Config;
    const std::string value =
        Game::BuffHelper::GetBuffStringWithoutName(effect.keyValueStrTypeRef, effect.keyValueBase);
    std::string skill = Localization::QuarnLocalization::Get("PetSkill_Pet_Pup");
    skill.replace(skill.find("{0}"), 3, value);
    EXPECT_EQ(tip->contentText->GetText(), skill) << "the pet's skill at its level";

    // After a restart the list starts again: what was the pet's entry now holds a scroll, and
    // describes that scroll, not the pet it showed before.
    menu.ClosePanel();
    driver->RunUntil([&] { return !menu.IsOpen(); }, 300);
    ASSERT_FALSE(menu.IsOpen());
    Run().GameRestart();
    driver->RunFrames(5);
    ASSERT_TRUE(Scrolls().ValidScrollList().empty()) << "a restart starts the list afresh";
    Grant("Pet_FireBreath");
    Grant("CritBoost");
    UI::UIPauseMenuPanel& again = OpenMenu();
    EXPECT_EQ(ListEntry(again, 0).Item()->ItemName(), "Pet_Pup");
    Common::UIItem& now = ListEntry(again, 1);
    EXPECT_EQ(now.ScrollShown(), &Entry("CritBoost"));
    Dialog::UITooltip* scrollTip = TipOf(now);
    ASSERT_NE(scrollTip, nullptr);
    const std::string name = Localization::QuarnLocalization::Get("Scroll_CritBoost_Name");
    EXPECT_NE(scrollTip->titleText->GetText().find(name), std::string::npos)
        << scrollTip->titleText->GetText();
    EXPECT_NE(scrollTip->contentText->GetText(), skill);
}

}  // namespace
}  // namespace Quarn::Testing
