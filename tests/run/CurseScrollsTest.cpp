// Curse scrolls reach the player on the shipped data: the epic store chest draws them into the
// book, the book's curse slot equips one for the run, and the devil's deals give them in a run.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "economy/draw/ScrollChestChanceData.h"
#include "economy/draw/ScrollChestDraw.h"
#include "engine/core/Random.h"
#include "framework/config/ResourcesManager.h"
#include "framework/config/ScrollSlotsConfig.h"
#include "framework/events/BusEvents.h"
#include "framework/save/GameSave.h"
#include "framework/tables/TableSource.h"
#include "run/PlayerData.h"
#include "run_ui/UINPCDevilPanel.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollManager.h"
#include "tests/run/RunWiringFixture.h"

namespace Quarn::Testing {
namespace {

using Game::ScrollType;

// Follows curse scrolls into a run by two routes. The first test uses the callback given to
// StartRun to draw from the chest, grant the result and fill a preset in the save, then checks
// what the started run owns. The second starts a plain run and repeats devil meetings until one
// offers a curse, accepts it and compares the player's stats before and after. Scrolls() reads the
// global manager and Sheet() the current run, so both need StartRun first.
class CurseScrollsTest : public RunWiringFixture {
protected:
    Game::ScrollManager& Scrolls() { return *Game::ScrollManager::Instance(); }
    Game::PlayerData& Sheet() { return Run().m_PlayerData(); }
    // A null lookup result counts as no curse, so callers can pass what GetScroll returns without
    // a check of their own.
    static bool IsCurse(const Game::ScrollData* scroll) {
        return scroll != nullptr && scroll->Config->ScrollType == ScrollType::Curse;
    }
};

TEST_F(CurseScrollsTest, TheEpicChestDrawsCursesIntoTheBookAndItsCurseSlotEquipsOne) {
    // The lobby's side: the epic chest on the shipped table, three hundred draws.
    std::set<std::string> drawn;
    // The set lives outside the callback and is filled by reference, because the checks after
    // StartRun need the drawn names.
    StartRun(5, [&drawn](Main::MainManager& root) {
        Common::GameSave& save = *root.GameSaveManager()->SaveData();
        const Game::ScrollContainer& catalogue =
            *Res::ResourcesManager::Instance()->ScrollContainer();
        std::ifstream file(ShippedRunWorld::DataRoot() / "config" / "scroll_chests.json");
        Game::TableSource source("scroll_chests.json");
        const Store::ScrollChestCatalogue chests =
            Store::ScrollChestCatalogue::Load(nlohmann::ordered_json::parse(file), source);
        // The fixed seed makes the three hundred draws repeat from run to run.
        Engine::Random random(5);
        auto items = Store::ScrollChestDraw::GetScrollChest(chests, "Chest_Epic", 300, save,
                                                            catalogue, random);
        ASSERT_TRUE(items.has_value());
        Store::ScrollChestDraw::Grant(*items, "Test", save, catalogue);
        for (const auto& item : *items) {
            if (IsCurse(catalogue.GetScroll(item->ItemName()))) {
                drawn.insert(item->ItemName());
            }
        }
        ASSERT_FALSE(drawn.empty()) << "the epic chest gives curse scrolls";
        // The book's curse slot, opened, takes one of them.
        const auto& slots = Res::ResourcesManager::Instance()->ScrollSlotsConfig()->m_slotSettings;
        int curseSlot = -1;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            // Without a match the index stays -1, which the assertion below catches; with several
            // curse slots the last one wins.
            curseSlot = slots[i].slotType == ScrollType::Curse ? static_cast<int>(i) : curseSlot;
        }
        ASSERT_GE(curseSlot, 0) << "the book has a curse slot";
        // Calling front() on an empty list is undefined, so a save without presets gets one first.
        if (save.ScrollBook_Preset.empty()) {
            save.ScrollBook_Preset.push_back(std::make_unique<Common::IntTextMap>());
        }
        save.ScrollBook_Preset.front()->Set(curseSlot, *drawn.begin());
        // Selects preset 0, the one just filled.
        save.ScrollBook_Preset_CurrentIdx.SetValue(0);
    });
    // A failed ASSERT inside the callback leaves only the callback, so the set is checked again
    // before begin() is dereferenced.
    ASSERT_FALSE(drawn.empty());
    const Game::ScrollData* equipped = Scrolls().GetScroll(*drawn.begin());
    ASSERT_NE(equipped, nullptr);
    EXPECT_TRUE(Scrolls().ContainScroll(equipped->Config.get()))
        << *drawn.begin() << " is owned from the run's start";
    // The count covers the one equipped curse, however many the draws granted.
    EXPECT_EQ(Scrolls().GetValidScrollAmount(ScrollType::Curse), 1);
}

TEST_F(CurseScrollsTest, TheDevilDealsACurseScrollThatActsOnTheHero) {
    StartRun(3);
    Sheet().Health = 500;
    UI::UIManager& panels = *Panels();
    const Game::ScrollData* curse = nullptr;
    for (int meeting = 0; meeting < 40 && curse == nullptr; ++meeting) {
        Bus::Send<Bus::MeetDevil>(1);
        driver->RunFrames(40);
        UI::UINPCDevilPanel& devil = *panels.m_uiDevilPanel;
        ASSERT_TRUE(devil.IsOpen());
        ASSERT_TRUE(devil.currentSelectedItem);
        const std::string gets = devil.currentSelectedItem->getItem;
        // "Scroll_" is seven characters long, so substr(7) leaves the bare scroll name for the
        // lookup.
        if (gets.starts_with("Scroll_") && IsCurse(Scrolls().GetScroll(gets.substr(7)))) {
            curse = Scrolls().GetScroll(gets.substr(7));
            // Copied as plain floats before the deal is accepted, so they keep the old values.
            const float critRate = Sheet().CritRate;
            const float defMultiplier = Sheet().DefMultiplier;
            const float finalAttack = Sheet().NormalAtk_FinalAtkMultiplier;
            devil.OnClickAccept();
            driver->RunFrames(40);
            EXPECT_TRUE(Scrolls().ContainScroll(curse->Config.get())) << curse->Name;
            // Which curse comes up depends on the draw, so a change in any one of the three stats
            // is enough.
            const bool acted = Sheet().CritRate != critRate ||
                               Sheet().DefMultiplier != defMultiplier ||
                               Sheet().NormalAtk_FinalAtkMultiplier != finalAttack;
            EXPECT_TRUE(acted) << curse->Name << " changes the hero";
        } else {
            // Ends this meeting and lets frames pass before the loop sends the next one.
            devil.OnClickRefuse();
            driver->RunFrames(40);
        }
    }
    ASSERT_NE(curse, nullptr) << "the shipped devil deals a curse scroll";
}

}  // namespace
}  // namespace Quarn::Testing
