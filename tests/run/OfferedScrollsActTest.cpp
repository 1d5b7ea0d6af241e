// Every scroll that an offer, a deal or a chest of the shipped game can give does something
// when it is owned: it changes the hero's sheet, the run, or the hooks the run calls.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "creatures/hero/BaseHero.h"
#include "creatures/skills/BaseSkill.h"
#include "creatures/skills/upgrade/ActiveSkillProcess.h"
#include "creatures/skills/upgrade/PassiveSkillName.h"
#include "framework/config/ResourcesManager.h"
#include "framework/events/Dispatcher.h"
#include "framework/vocab/ScrollType.h"
#include "run/ItemManager.h"
#include "run/PlayerData.h"
#include "run/buffs/TempBuffManager.h"
#include "run/formula/GameFormula.h"
#include "scrolls/BaseLevelScroll.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollManager.h"
#include "scrolls/upgrade/UpgradeSkillLookup.h"
#include "tests/run/RunWiringFixture.h"

namespace Quarn::Testing {
namespace {

using Game::ScrollType;

std::optional<ScrollType> KindNamed(const std::string& name) {
    for (int value = 0; value <= static_cast<int>(ScrollType::Immortal); ++value) {
        if (Game::ToString(static_cast<ScrollType>(value)) == name) {
            return static_cast<ScrollType>(value);
        }
    }
    return std::nullopt;
}

nlohmann::json ReadData(const std::string& relative) {
    std::ifstream file(ShippedRunWorld::DataRoot() / relative);
    return nlohmann::json::parse(file, nullptr, false);
}

class OfferedScrollsActTest : public RunWiringFixture {
protected:
    /// The kinds some offer of the shipped game draws from: in the run, level-ups and the
    /// talent chest (arrows, swords), the blacksmith (weapons), the scroll pick-ups, the angel
    /// and the merchant (the four rarities); in the lobby, the store's chests and the black
    /// market, as their data names them (a drawn scroll goes into the book, which equips it).
    static std::set<ScrollType> OfferedKinds() {
        std::set<ScrollType> kinds = {ScrollType::Arrow,    ScrollType::Sword, ScrollType::Weapon,
                                      ScrollType::Normal,   ScrollType::Rare,  ScrollType::Epic,
                                      ScrollType::Legendary};
        const nlohmann::json chests = ReadData("config/scroll_chests.json");
        for (const auto& chest : chests["chests"]) {
            for (const auto& weight : chest["weights"]) {
                if (auto kind = KindNamed(weight["type"].get<std::string>())) {
                    kinds.insert(*kind);
                }
            }
        }
        const nlohmann::json shop = ReadData("config/shop.json");
        for (const auto& market : shop["markets"]) {
            for (const auto& offer : market["m_blackMarketData"]) {
                if (offer.value("IsScroll", false)) {
                    if (auto kind = KindNamed(offer["ScrollType"].get<std::string>())) {
                        kinds.insert(*kind);
                    }
                }
            }
        }
        return kinds;
    }
    /// The scrolls the devil's deals give by name.
    static std::set<std::string> DealtScrolls() {
        std::set<std::string> names;
        const nlohmann::json devil = ReadData("tables/devil.json");
        for (const auto& row : devil["items"]) {
            const std::string item = row["getItem"].get<std::string>();
            if (item.starts_with("Scroll_")) {
                names.insert(item.substr(7));
            }
        }
        return names;
    }

    /// What a scroll can change: every attribute of the hero's sheet, the formula hook lists,
    /// the listeners of the hero's, the run's and the scroll manager's events, the timed buffs,
    /// the hero's skills and the run's items.
    std::string Footprint() {
        std::ostringstream out;
        Game::PlayerData& sheet = Run().m_PlayerData();
        for (const auto& field : Game::PlayerData::Fields().Fields()) {
            out << field.name << '=';
            std::visit(
                [&out](auto attribute) {
                    if constexpr (!std::is_same_v<decltype(attribute), std::monostate>) {
                        out << attribute->Value();
                    }
                },
                Game::PlayerData::Fields().RefByName(sheet, field.name));
            out << ' ';
        }
        const Game::GameFormula& formula = Run().Formula();
        out << "| hooks " << formula.DmgMultiplyActions.Count() << ' '
            << formula.FinalDmgActions.Count() << ' ' << formula.DmgCheckCritActions.Count() << ' '
            << formula.CritCheckActions.Count();
        const Game::BaseHero& hero = *Run().GameData().Hero();
        out << " | hero " << hero.OnHealthValueChange.Count() << ' '
            << hero.OnHealthPercentageChange.Count() << ' ' << hero.OnLifeSteal.Count() << ' '
            << hero.OnUseActiveSkill.Count() << ' ' << hero.OnArrowHitEnemy.Count() << ' '
            << hero.OnSwordHitEnemy.Count() << ' ' << hero.OnArrowKillEnemy.Count() << ' '
            << hero.OnSwordKillEnemy.Count() << ' ' << hero.OnArrowCrit.Count() << ' '
            << hero.OnSwordCrit.Count() << ' ' << hero.OnBigArrowCrit.Count() << ' '
            << hero.OnBigSwordCrit.Count() << ' ' << hero.OnBigSwordKillEnemy.Count() << ' '
            << hero.OnSwordThunderHitEnemy.Count() << ' ' << hero.OnArrowThunderHitEnemy.Count()
            << ' ' << hero.OnArrowShoot.Count() << ' ' << hero.OnStartActiveSkill.Count() << ' '
            << hero.ActiveSkills().size();
        const Game::GameManager& run = Run();
        out << " | run " << run.OnEnemyDeath.Count() << ' ' << run.OnGenerateEnemy.Count() << ' '
            << run.OnBigBossMeet.Count() << ' ' << run.OnBigBossDeath.Count() << ' '
            << run.OnSmallBossDeath.Count() << ' ' << run.OnEnemyTooFar.Count() << ' '
            << run.OnPlayerGetHurt.Count() << ' ' << run.OnLeaveCurrentArea.Count();
        const Game::ScrollManager& scrolls = *Game::ScrollManager::Instance();
        out << " | clocks " << scrolls.PerSecondEvent.Count() << ' '
            << scrolls.FixedUpdateEvent.Count() << ' ' << scrolls.OnTriggerScroll.Count() << ' '
            << scrolls.OnRemoveScroll.Count();
        if (const Game::TempBuffManager* buffs = Game::TempBuffManager::Instance()) {
            out << " | timed " << buffs->ActiveBuffs().size();
        }
        if (const Game::ItemManager* items = Run().m_ItemManager.Get()) {
            out << " | items " << items->CreatedItems().size();
        }
        out << " | health " << sheet.Health.OnValueDiff.Count() << " | bus "
            << Event::Dispatcher::Instance()->HandlerCount("TriggerNextArea");
        out << " | skills";
        for (const auto& skill : hero.ActiveSkills()) {
            out << ' ' << skill->fullCoolDown();
        }
        for (const std::string& name : Skill::PassiveSkillName::GetAllName()) {
            if (auto process = Game::UpgradeSkillProcess(&Run(), name)) {
                out << ' ' << name << ':' << process->extendData.AllBuffExtendTime << '/'
                    << process->extendData.Buffs.size();
            }
        }
        return out.str();
    }
};

TEST_F(OfferedScrollsActTest, OwningAnyScrollAnOfferCanGiveChangesTheRun) {
    StartRun();
    const Game::ScrollContainer& catalogue = *Res::ResourcesManager::Instance()->ScrollContainer();
    Game::ScrollManager& scrolls = *Game::ScrollManager::Instance();
    const std::set<ScrollType> kinds = OfferedKinds();
    EXPECT_TRUE(kinds.contains(ScrollType::Curse)) << "a store chest gives curse scrolls";
    const std::set<std::string> dealt = DealtScrolls();

    int walked = 0;
    std::vector<std::string> idle;
    const auto offerable = [&](const Game::ScrollData& entry) {
        return kinds.contains(entry.Config->ScrollType) || dealt.contains(entry.Name);
    };
    // The weapon chains first, each taken to its last level and kept, as a player who took
    // every level-up would: the scrolls that build on a chain's level open only then.
    for (const Game::ScrollData& entry : catalogue.AllEvents) {
        ASSERT_NE(entry.Config, nullptr) << entry.Name;
        auto* chain = dynamic_cast<Game::BaseLevelScroll*>(entry.Config.get());
        if (chain == nullptr || !offerable(entry)) {
            continue;
        }
        ++walked;
        for (std::size_t level = 0; level < chain->levelScrolls.size(); ++level) {
            const std::string before = Footprint();
            scrolls.TriggerScroll(chain);
            if (Footprint() == before) {
                idle.push_back(entry.Name + " level " + std::to_string(level + 1));
            }
        }
    }
    for (const Game::ScrollData& entry : catalogue.AllEvents) {
        if (dynamic_cast<Game::BaseLevelScroll*>(entry.Config.get()) != nullptr ||
            !offerable(entry)) {
            continue;
        }
        ++walked;
        // A scroll that builds on others is offered once they are owned.
        for (const Game::UnlockData& rule : catalogue.unlockContainer.unlockedDatas) {
            if (rule.UnlockScroll.get() == entry.Config.get()) {
                for (const auto& needed : rule.preScrollList) {
                    if (!scrolls.ContainScroll(needed.get()) &&
                        dynamic_cast<const Game::BaseLevelScroll*>(needed.get()) == nullptr) {
                        scrolls.TriggerScroll(needed.get());
                    }
                }
            }
        }
        EXPECT_TRUE(
            catalogue.unlockContainer.CheckUnlock(entry.Config.get(), &Run().m_PlayerData()))
            << entry.Name << " is offered once what it builds on is owned";
        const std::string before = Footprint();
        scrolls.TriggerScroll(entry.Config.get());
        ASSERT_TRUE(scrolls.ContainScroll(entry.Config.get())) << entry.Name;
        if (Footprint() == before) {
            idle.push_back(entry.Name);
        }
        scrolls.RemoveEvent(entry.Config.get());
    }
    EXPECT_EQ(idle, std::vector<std::string>{}) << "owning these changes nothing";
    EXPECT_GT(walked, 100);
    for (const std::string& name : dealt) {
        EXPECT_NE(catalogue.GetScroll(name), nullptr) << "the devil deals " << name;
    }
}

}  // namespace
}  // namespace Quarn::Testing
