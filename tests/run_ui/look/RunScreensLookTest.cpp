// Every run screen as a player meets it in its fullest state, built by the game's own templates
// in the run scene on the shipped data: shot to a PNG and checked for controls that cover one
// another or leave their panel or the screen, texts that outgrow their frames or cannot be told
// from what lies behind them, and lists that run past their frame with no way to scroll.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "creatures/CreatureConfig.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/config/ResourcesManager.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UITooltip.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/save/QuarnItem.h"
#include "run/buffs/TempBuffManager.h"
#include "run/buffs/TempBuffName.h"
#include "run/stats/DamageStatistic.h"
#include "run/world/AreaPathRecorder.h"
#include "run/world/WorldGenerator.h"
#include "run_ui/UIAngelPanel.h"
#include "run_ui/UIBlackSmithPanel.h"
#include "run_ui/UIGameOverPanel.h"
#include "run_ui/UIGetEventPanel.h"
#include "run_ui/UIGetItemPanel.h"
#include "run_ui/UIMerchantPanel.h"
#include "run_ui/UINPCDevilPanel.h"
#include "run_ui/UISelectEventPanel.h"
#include "run_ui/UIYouAreDeadPanel.h"
#include "run_ui/codex/UIWeaponPanel.h"
#include "run_ui/hud/TempBuffUIController.h"
#include "run_ui/hud/TempBuffUIItem.h"
#include "run_ui/map/AreaNodeUI.h"
#include "run_ui/map/UIMapPanel.h"
#include "run_ui/pause/UIPackPanel.h"
#include "run_ui/pause/UIPauseMenuPanel.h"
#include "scrolls/BaseLevelScroll.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollData.h"
#include "scrolls/ScrollEvents.h"
#include "tests/run_ui/look/RunLookFixture.h"
#include "tests/support/BossFight.h"

namespace Quarn::Testing {
namespace {

// The class of the config decides, not the ScrollType field, because chains turn up under several
// types, such as the Arrow list in the codex test. An empty Config casts to null and counts as no
// chain.
bool IsChain(const Game::ScrollData& scroll) {
    return dynamic_cast<const Game::BaseLevelScroll*>(scroll.Config.get()) != nullptr;
}

// The tests share one path: start the run, put the state in place, open a screen by a bus message
// or a panel call, let it settle, then hand it to Look or LookAt. Settling comes before the look
// because LookAt asserts that the panel is already open, and because a picture taken mid-opening
// would be checked as if it were the final layout.
class RunScreensLookTest : public RunLookFixture {
protected:
    const Game::ScrollContainer& Catalogue() {
        return *Res::ResourcesManager::Instance()->ScrollContainer();
    }
    // The catalogue's scrolls of the kinds a player collects, chains left out.
    std::vector<const Game::ScrollData*> Collectable(std::size_t count) {
        std::vector<const Game::ScrollData*> picked;
        for (const Game::ScrollData& scroll : Catalogue().GetAllScroll()) {
            const Game::ScrollType type = scroll.Config->ScrollType;
            // The size test comes first, so after the count is reached the loop walks on without
            // adding. The picks are the first matches in catalogue order: Collectable(3) gives the
            // first three of Collectable(10). A catalogue with fewer matches gives a shorter list,
            // not a failure.
            if (picked.size() < count && !IsChain(scroll) &&
                (type == Game::ScrollType::Normal || type == Game::ScrollType::Rare ||
                 type == Game::ScrollType::Epic || type == Game::ScrollType::Legendary)) {
                picked.push_back(&scroll);
            }
        }
        return picked;
    }
    // Takes chains of whatever ScrollType, in catalogue order. The pointers are not owned by the
    // caller.
    std::vector<const Game::ScrollData*> Chains() {
        std::vector<const Game::ScrollData*> chains;
        for (const Game::ScrollData& scroll : Catalogue().GetAllScroll()) {
            if (IsChain(scroll)) {
                chains.push_back(&scroll);
            }
        }
        return chains;
    }
    // Accepts a null or already closed panel, and settles in either case, so the next message is
    // sent after the closing has had its 40 frames.
    void Close(UI::UIInGamePanel* panel) {
        if (panel != nullptr && panel->IsOpen()) {
            panel->ClosePanel();
        }
        Settle();
    }
};

TEST_F(RunScreensLookTest, TheRunScreenInABossFightWithEveryButtonBuffAndTheDamageRanking) {
    // An ASSERT inside StartRun returns from StartRun alone. Without this wrapper the test would
    // go on with no started run and dereference managers that may not exist.
    ASSERT_NO_FATAL_FAILURE(StartRun());
    Game::PlayerData& sheet = Sheet();
    // Seven digits give the layout check a long gold text to measure.
    sheet.InGameGold = 1234567;
    sheet.PassiveSkill_MultiArrow = 1;
    sheet.PassiveSkill_BigArrow = 1;
    sheet.PassiveSkill_ThunderArrow = 1;
    sheet.PassiveSkill_MultiSword = 1;
    sheet.PassiveSkill_BigSword = 1;
    sheet.PassiveSkill_ThunderSword = 1;
    // A big boss far ahead (out of the weapons' reach), met as the hero walks into its zone.
    BossArena bosses(World(), Run(), *Run().m_MonsterSpawnManager,
                     [this] { driver->RunFrames(1); });
    Engine::SceneObject& hero = Run().GameData().Hero()->GetSceneObject();
    // The zone id "9_0" appears here and in the walk below, and the two must match: the walk has
    // to lead into the zone this boss was spawned for.
    bosses.Spawn(Enemy::EnemyType::LevelBoss, "9_0", 1'234'567,
                 hero.GetTransform().Position() + glm::vec3(0.0f, 0.0f, 40.0f));
    WalkIntoBossZone(World(), hero, "9_0", [this] { driver->RunFrames(1); });
    Game::TempBuffManager& buffs = *Game::TempBuffManager::Instance();
    // The five buffs have five different sources. Icons are looked up by source, as ItemOf does in
    // the next test, so a repeated source would not be sure to give another icon.
    buffs.AddBuff("TempBuffTrigger", "DefMultiplier", 0.75f, 20.0f);
    buffs.AddBuff(Game::TempBuffName::SuperHero, "NormalAtk_ExtraDmg", 0.5f, 20.0f);
    buffs.AddBuff(Game::TempBuffName::BerserkWill, "CritRate", 0.2f, 20.0f);
    buffs.AddBuff(Game::TempBuffName::ArrowKillBoost, "NormalAtk_FinalAtkMultiplier", 0.3f, 20.0f);
    buffs.AddBuff("Pet_Pet_Pup", "Skill_ExtraDmg", 0.25f, 20.0f);
    Utility::DamageStatistic& statistic = *Utility::DamageStatistic::Instance();
    // Each origin gets 0.6 of the one before: 1,000,000, then 600,000, 360,000, 216,000 and so on
    // down to about 27,994 for the eighth. No two are equal, so the ranking has a definite order
    // and its figures differ in length.
    float damage = 1'000'000.0f;
    for (Game::DamageOrigin origin :
         {Game::DamageOrigin::Arrow, Game::DamageOrigin::Sword,
          Game::DamageOrigin::Scroll_HolyArrow, Game::DamageOrigin::ThunderArrow,
          Game::DamageOrigin::Skill_ShadowSword, Game::DamageOrigin::Pet, Game::DamageOrigin::Dog,
          Game::DamageOrigin::Scroll_Light}) {
        statistic.CauseDamage(origin, damage);
        damage *= 0.6f;
    }
    Engine::SceneObject* canvas = Top("RunPanelCanvas");
    ASSERT_NE(canvas, nullptr);
    Engine::SceneObject* toggle = nullptr;
    for (Engine::Button* button : canvas->GetComponentsInChildren<Engine::Button>(false)) {
        // A button with another name leaves the earlier find in place, so the loop needs no break.
        // Should two buttons carry the name, the later one wins.
        toggle = button->GetSceneObject().Name() == "DamageStatisticBtn" ? &button->GetSceneObject()
                                                                         : toggle;
    }
    ASSERT_NE(toggle, nullptr) << "the ranking's switch";
    toggle->GetComponent<Engine::Button>()->Click();
    driver->RunFrames(90);
    // The HUD is no UIInGamePanel with an open state to assert, so its canvases go to Look
    // directly as roots instead of through LookAt.
    Look("hud_boss_fight", {canvas, Top("RunSpeedCanvas")});
}

TEST_F(RunScreensLookTest, ABuffIconWearsItsRarityFrameAndAPressTellsWhatGaveIt) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    Game::TempBuffManager& buffs = *Game::TempBuffManager::Instance();
    buffs.AddBuff("Pet_Pet_Pup", "Skill_ExtraDmg", 0.25f, 20.0f);
    buffs.AddBuff(Game::TempBuffName::BerserkWill, "CritRate", 0.2f, 20.0f);
    // The buffs were added outside the frame loop; these frames let the icons catch up before they
    // are looked up.
    driver->RunFrames(2);
    UI::TempBuffUIController* icons = nullptr;
    for (Engine::SceneObject* top : World().GetSceneManager().ActiveScene().RootObjects()) {
        // The first controller found is kept, and the remaining roots are then no longer searched.
        icons = icons != nullptr ? icons : top->GetComponentInChildren<UI::TempBuffUIController>();
    }
    ASSERT_NE(icons, nullptr);
    struct Case {
        const char* source;
        const char* title;  // a part of the tip's title
    };
    const Case cases[] = {{"Pet_Pet_Pup", "Pup"}, {Game::TempBuffName::BerserkWill, "Berserk"}};
    Dialog::DialogManager& dialogs = *Dialog::DialogManager::Instance();
    for (const Case& c : cases) {
        UI::TempBuffUIItem* icon = icons->ItemOf(c.source);
        ASSERT_NE(icon, nullptr) << c.source << " has its icon";
        EXPECT_TRUE(icon->frame->GetSceneObject().ActiveSelf()) << c.source << " is framed";
        // Searching backwards from position 0 can match at index 0 alone, so this is a "starts
        // with" test: "frames/x" gives 0, while "ui/frames/x" gives npos and fails.
        EXPECT_EQ(icon->frame->SpriteKey().rfind("frames/", 0), 0u) << c.source;
        icon->GetSceneObject().GetComponent<Engine::Button>()->Click();
        // The tip need not exist as soon as Click returns, so up to 10 frames are run until it
        // does. The assert guards the dereference of CurrentTooltip that follows.
        ASSERT_TRUE(
            driver->RunUntil([&dialogs] { return dialogs.CurrentTooltip() != nullptr; }, 10))
            << c.source << " shows a tip";
        auto* tip = dialogs.CurrentTooltip()->GetComponent<Dialog::UITooltip>();
        ASSERT_NE(tip, nullptr);
        EXPECT_NE(tip->titleText->GetText().find(c.title), std::string::npos)
            << tip->titleText->GetText();
        EXPECT_FALSE(tip->contentText->GetText().empty()) << c.source;
        // A "{0}" left in the text would mean that the description was shown as a raw template,
        // without its value.
        EXPECT_EQ(tip->contentText->GetText().find("{0}"), std::string::npos)
            << "the pet's effect is filled in: " << tip->contentText->GetText();
        // The first letter of the source picks the file name: "Pet_Pet_Pup" gives buff_tip_pet, a
        // source that does not start with P gives buff_tip_scroll.
        Look(std::string("buff_tip_") + (c.source[0] == 'P' ? "pet" : "scroll"),
             {dialogs.CurrentTooltip()});
        // Gone as a press elsewhere would take it.
        dialogs.CurrentTooltip()->Destroy();
        driver->RunFrames(2);
        // The next case waits until CurrentTooltip is not null. If this tip were still there, that
        // wait would end at once and the next checks would read the old tip.
        ASSERT_EQ(dialogs.CurrentTooltip(), nullptr);
    }
}

TEST_F(RunScreensLookTest, ThePauseMenuWithTwentyFiveScrollsAndTheStatusPanel) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    for (const Game::ScrollData* scroll : Collectable(25)) {
        // Grants go straight to the scroll manager, so no reward or choice panel opens on the way
        // and covers the menu.
        Scrolls().TriggerScroll(scroll->Config.get());
    }
    Settle();
    Bus::Send<Bus::PauseMenu>();
    Settle();
    LookAt("pause_menu", Panels()->m_uiPauseMenuPanel.Get());
    Close(Panels()->m_uiPauseMenuPanel.Get());
    // OpenStatus is answered by the same m_uiPauseMenuPanel as PauseMenu. The menu has to be
    // closed first, or the open check in LookAt could pass on the panel left from the first half.
    Bus::Send<Bus::OpenStatus>();
    Settle();
    LookAt("status_panel", Panels()->m_uiPauseMenuPanel.Get());
}

TEST_F(RunScreensLookTest, ThePackPanelWithTheWholeCatalogue) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    for (const Game::ScrollData* scroll : Collectable(10)) {
        Scrolls().TriggerScroll(scroll->Config.get());
    }
    Panels()->OpenPackPanel();
    Settle();
    ASSERT_TRUE(Panels()->m_uiPackPanel);
    // The selection is made after the panel has settled and its pointer has been checked, so that
    // there is a built list to select from. The second settle lets the selection show in the
    // picture.
    Panels()->m_uiPackPanel->OnSelectScroll(3);
    Settle();
    LookAt("pack_panel", Panels()->m_uiPackPanel.Get());
}

TEST_F(RunScreensLookTest, TheCodexWithEveryChain) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    int levels = 1;
    for (const Game::ScrollData* chain : Chains()) {
        for (int level = 0; level < levels; ++level) {
            // A chain counts every grant, so repeating the call raises its level by one each time.
            Scrolls().TriggerScroll(chain->Config.get());
        }
        // Cycles through 1 to 7: 1 gives 2, 6 gives 7, and 7 % 7 + 1 gives 1 again. The first
        // seven chains thus end at levels 1 to 7 and the eighth starts over at 1, which puts
        // different levels side by side in the codex.
        levels = levels % 7 + 1;
    }
    Panels()->OpenWeaponPanel();
    Settle();
    ASSERT_TRUE(Panels()->m_uiWeaponPanel);
    // A chain pressed: its seven level lines under the columns.
    const auto& arrows = Catalogue().GetByType(Game::ScrollType::Arrow);
    int chain = 0;
    // The Arrow list may also hold scrolls that are no chains, so the index moves on to the first
    // chain. The bound is tested before the element is read; a list without chains ends with the
    // index at its size, which the assert below reports.
    while (chain < static_cast<int>(arrows.size()) && !IsChain(*arrows[chain])) {
        ++chain;
    }
    ASSERT_LT(chain, static_cast<int>(arrows.size()));
    // The index counts within the list of the given type, not within the whole catalogue, which is
    // why it was searched for in GetByType's list.
    Panels()->m_uiWeaponPanel->OnSelectScroll(Game::ScrollType::Arrow, chain);
    Settle();
    LookAt("codex", Panels()->m_uiWeaponPanel.Get());
}

TEST_F(RunScreensLookTest, TheMapAtItsFirstMiddleAndLastLayer) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    const Game::AreaTree& tree = Run().GetWorldGenerator()->Map();
    ASSERT_GE(tree.size(), 3u);
    Game::AreaPathRecorder& path = *Game::AreaPathRecorder::Instance();
    // With 10 layers the stops are 0, 5 and 9. The minimum of three layers asserted above keeps
    // them distinct: 3 layers give 0, 1 and 2.
    const std::size_t stops[] = {0, tree.size() / 2, tree.size() - 1};
    const char* names[] = {"map_first", "map_middle", "map_last"};
    std::size_t walked = 1;  // the start-up entered the first node
    for (int i = 0; i < 3; ++i) {
        // The counter carries on from stop to stop, so no layer is recorded twice. With 10 layers
        // the first stop records nothing, the second records layers 1 to 5 and the third 6 to 9,
        // by the first node of each.
        for (; walked <= stops[i]; ++walked) {
            path.OnRecordTravelNode(tree[walked].front().ID, tree[walked].front().Level);
        }
        Bus::Send<Bus::OpenMapPanel>();
        Settle();
        LookAt(names[i], Panels()->m_uiMapPanel.Get());
        // The node the hero is in shows inside the map's view, with the layer ahead above it.
        const UI::UIMapPanel& map = *Panels()->m_uiMapPanel;
        // The parent of layerRoot is the window through which the map is seen. layerRoot itself
        // would be the wrong measure, since it carries the layers.
        const Engine::RectTransform& view =
            *map.layerRoot->GetSceneObject().Parent()->GetComponent<Engine::RectTransform>();
        for (const auto& layer : map.mapNodes) {
            for (const auto& node : layer) {
                // The last recorded ID is the node the hero stands in; the others have no need to
                // be in view.
                if (node->NodeID() != path.TraveledNodeIDList().back()) {
                    continue;
                }
                glm::vec2 nodeCorners[4];
                glm::vec2 viewCorners[4];
                node->GetSceneObject().GetComponent<Engine::RectTransform>()->GetRootCorners(
                    nodeCorners);
                view.GetRootCorners(viewCorners);
                EXPECT_GE(nodeCorners[0].y, viewCorners[0].y) << names[i];
                // Corner 0 serves as the lower edge and corner 2 as the upper. The extra 150 units
                // are the room above the node in which the next layer must show: a node whose top
                // is at 400 needs a view reaching at least 550.
                EXPECT_LE(nodeCorners[2].y + 150.0f, viewCorners[2].y) << names[i];
            }
        }
        // Closing lets the next message open the map anew, with the longer path already recorded.
        Close(Panels()->m_uiMapPanel.Get());
    }
}

TEST_F(RunScreensLookTest, TheCharactersPanelsWithEachKindOfGoods) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    Sheet().InGameGold = 1234567;
    Bus::Send<Bus::MeetMerchant>(1);
    Settle();
    LookAt("merchant", Panels()->m_uiMerchantPanel.Get());
    // Another draw of the shop shows the goods the first left out.
    Panels()->m_uiMerchantPanel->OnClickReroll();
    Settle();
    LookAt("merchant_rerolled", Panels()->m_uiMerchantPanel.Get());
    // Each character's panel is closed before the next one is met, so a picture shows one panel
    // and not a stack of them.
    Close(Panels()->m_uiMerchantPanel.Get());

    Bus::Send<Bus::MeetDevil>(1);
    Settle();
    LookAt("devil", Panels()->m_uiDevilPanel.Get());
    Close(Panels()->m_uiDevilPanel.Get());

    Bus::Send<Bus::MeetAngel>(1);
    Settle();
    LookAt("angel", Panels()->m_uiAngelPanel.Get());
    Close(Panels()->m_uiAngelPanel.Get());

    const Bus::ScrollTypeList weapons{Game::ScrollType::Weapon};
    // One type list serves twice: it limits the draw of up to three scrolls and travels in the
    // message beside them.
    Bus::Send<Bus::MeetBlackSmith>(Scrolls().GetScrolls(3, weapons), weapons);
    Settle();
    LookAt("blacksmith", Panels()->m_uiBlackSmithPanel.Get());
}

TEST_F(RunScreensLookTest, TheWeaponChoiceWithSevenLevelChains) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    Bus::ScrollList offer;
    for (const Game::ScrollData* chain : Chains()) {
        if (offer.size() < 3) {
            // The first three chains are granted once before they are offered, so the choice shows
            // chains the player already owns, whose next level is at stake.
            Scrolls().TriggerScroll(chain->Config.get());
            offer.push_back(chain);
        }
    }
    Bus::Send<Bus::StartSelectWeapon>(offer, Bus::ScrollTypeList{Game::ScrollType::Weapon}, 1, 1);
    Settle();
    ASSERT_TRUE(Panels()->m_uiSelectWeaponPanel);
    // The first offer is selected before the shot, so the picture includes what a selection adds.
    Panels()->m_uiSelectWeaponPanel->OnSelectTalent(0);
    Settle();
    LookAt("weapon_choice", Panels()->m_uiSelectWeaponPanel.Get());
    Close(Panels()->m_uiSelectWeaponPanel.Get());

    Bus::Send<Bus::StartSelectScroll>(Collectable(3), Bus::ScrollTypeList{});
    Settle();
    ASSERT_TRUE(Panels()->m_uiSelectEventPanel);
    LookAt("scroll_choice", Panels()->m_uiSelectEventPanel.Get());
}

TEST_F(RunScreensLookTest, TheRewardPanels) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    Bus::Send<Bus::GetInGameItem>(Common::QuarnItem("InGameGold", 1234567));
    Settle();
    LookAt("item_reward", Panels()->m_uiGetItemPanel.Get());
    // The reward is left by its own confirm button, as a player would, before the scroll reward is
    // sent.
    Panels()->m_uiGetItemPanel->confirmBtn->Click();
    Settle();
    Bus::Send<Bus::GetAndShowScroll>(Collectable(1));
    Settle();
    LookAt("scroll_reward", Panels()->m_uiGetEventPanel.Get());
}

TEST_F(RunScreensLookTest, TheDeathAndEndPanels) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    // Both revives on offer and within reach.
    Common::GameSave& save = *Common::GameSaveManager::CurrentSave();
    save.Currency_Gem.Add(5000, "Test");
    Bus::Send<Bus::YouAreDead>();
    Settle();
    LookAt("death", Panels()->m_uiYouAreDeadPanel.Get());
    Close(Panels()->m_uiYouAreDeadPanel.Get());
    // A player without gems: the gem revive shows its price in the warning red on its plate.
    save.Currency_Gem.Set(0, "Test");
    // The gems were changed while the panel was closed; dying again opens it with the price judged
    // against the empty purse.
    Bus::Send<Bus::YouAreDead>();
    Settle();
    BuyButton::UIBuyButton* gemRevive = Panels()->m_uiYouAreDeadPanel->GemReviveBtn.Get();
    ASSERT_NE(gemRevive, nullptr);
    ASSERT_TRUE(gemRevive->GetSceneObject().ActiveInHierarchy());
    // The colour is looked for inside the text itself, since the price carries it as markup and
    // not as a property of the text component.
    EXPECT_NE(gemRevive->pbText->GetText().find("FF0000"), std::string::npos)
        << gemRevive->pbText->GetText();
    EXPECT_TRUE(gemRevive->pbPricePlate->IsActiveAndEnabled());
    LookAt("death_without_gems", Panels()->m_uiYouAreDeadPanel.Get());
    Close(Panels()->m_uiYouAreDeadPanel.Get());
    Bus::Send<Bus::Victory>(true);
    Settle();
    LookAt("end_of_run", Panels()->m_uiGameOverPanel.Get());
}

}  // namespace
}  // namespace Quarn::Testing
