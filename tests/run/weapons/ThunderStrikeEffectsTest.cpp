// The thunder strikes of a run, in the run scene as the game builds it: each struck enemy shows
// a bolt taken from the run's effect pool and handed back a second later for the next strike;
// a critical hit calls the red bolt once red thunder is on.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "engine/assets/NamedObjectPool.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "run/PlayerData.h"
#include "run/pools/EffectPoolManager.h"
#include "scrolls/BaseLevelScroll.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollManager.h"
#include "scrolls/chains/ThunderArrowLv1.h"
#include "scrolls/chains/ThunderSwordLv1.h"
#include "tests/run/RunWiringFixture.h"

namespace Quarn::Testing {
namespace {

class ThunderStrikeEffectsTest : public RunWiringFixture {
protected:
    // Starts a run whose hero cannot fall, with the thunder arrow chain at its first level and
    // a strike on every arrow hit.
    void StartWithThunder() {
        StartRun();
        Game::PlayerData& sheet = Run().m_PlayerData();
        sheet.Health.SetValue(1'000'000'000);
        sheet.SpeedForwardMulti.SetValue(4.0f);
        Game::ScrollManager& scrolls = *Game::ScrollManager::Instance();
        const Game::ScrollData* chain = scrolls.Catalogue()->GetByName("Weapon_ThunderArrow");
        ASSERT_NE(chain, nullptr);
        scrolls.TriggerScroll(chain->Config.get());
        auto& levels = dynamic_cast<Game::BaseLevelScroll&>(*chain->Config);
        level = dynamic_cast<Game::ThunderArrowLv1*>(levels.levelScrolls.front().get());
        ASSERT_NE(level, nullptr);
        sheet.NormalAtk_ThunderArrowThunderRate.SetValue(1.0f);
        Run().GameData().Hero()->OnArrowThunderHitEnemy.Add(
            [this](Game::BaseEnemy*, float) { ++thunderHits; });
    }
    Engine::NamedObjectPool& Pool() { return *Effect::EffectPoolManager::Instance()->objPool(); }
    // The bolts of that template standing in the run now.
    std::set<Engine::SceneObject*> Bolts(const std::string& key) {
        std::set<Engine::SceneObject*> found;
        Engine::SceneObject* node = Run().GetCastObjNode();
        for (std::size_t i = 0; node != nullptr && i < node->ChildCount(); ++i) {
            Engine::SceneObject* child = node->GetChild(i);
            if (child->Name() == key && child->ActiveSelf()) {
                found.insert(child);
            }
        }
        return found;
    }

    Game::ThunderArrowLv1* level = nullptr;
    int thunderHits = 0;
};

TEST_F(ThunderStrikeEffectsTest, EachStrikeShowsAPooledBoltOnItsTarget) {
    StartWithThunder();
    ASSERT_TRUE(level->thunderFX.IsValid()) << "the run scene gives the strikes their bolts";
    ASSERT_TRUE(level->redThunderFX.IsValid());
    const Game::ScrollData* swords =
        Game::ScrollManager::Instance()->Catalogue()->GetByName("Weapon_ThunderSword");
    ASSERT_NE(swords, nullptr);
    auto* swordLevel = dynamic_cast<Game::ThunderSwordLv1*>(
        dynamic_cast<Game::BaseLevelScroll&>(*swords->Config).levelScrolls.front().get());
    ASSERT_NE(swordLevel, nullptr);
    EXPECT_TRUE(swordLevel->thunderFX.IsValid()) << "and the thunder swords theirs";

    std::set<Engine::SceneObject*> seen;
    int mostAtOnce = 0;
    ASSERT_TRUE(Walk(
        [&] {
            const std::set<Engine::SceneObject*> now = Bolts("ThunderStrikeFx");
            seen.insert(now.begin(), now.end());
            mostAtOnce = std::max(mostAtOnce, static_cast<int>(now.size()));
            return thunderHits >= 12 && Pool().CountKept("ThunderStrikeFx") > 0;
        },
        20000))
        << thunderHits << " thunder hits";
    ASSERT_FALSE(seen.empty()) << "the strikes showed bolts";
    // Every bolt came from the pool and went back to it: the strikes reused a few objects
    // instead of making one per hit.
    EXPECT_LE(static_cast<int>(seen.size()), mostAtOnce + 2) << thunderHits << " hits";
    EXPECT_LT(static_cast<int>(seen.size()), thunderHits);

    // A bolt stands on its target, just above the ground, and goes back after a second.
    Engine::SceneObject* bolt = nullptr;
    ASSERT_TRUE(Walk(
        [&] {
            const auto now = Bolts("ThunderStrikeFx");
            bolt = now.empty() ? nullptr : *now.begin();
            return bolt != nullptr;
        },
        6000));
    EXPECT_TRUE(Pool().IsSpawned(bolt));
    EXPECT_NEAR(bolt->GetTransform().Position().y, 0.01f, 1e-4f);
    // Handed back a second of game time later (the walk answers any offer that pauses it).
    const double shownAt = Run().GetWorld().GetTime().time;
    ASSERT_TRUE(Walk([&] { return !Pool().IsSpawned(bolt); }, 600));
    EXPECT_NEAR(Run().GetWorld().GetTime().time - shownAt, 1.0, 0.05);
}

TEST_F(ThunderStrikeEffectsTest, RedThunderShowsTheRedBolt) {
    StartWithThunder();
    Game::PlayerData& sheet = Run().m_PlayerData();
    sheet.NormalAtk_ThunderToRedThunderRate.SetValue(1.0f);
    sheet.CritRate.SetValue(1.0f);
    bool red = false;
    ASSERT_TRUE(Walk(
        [&] {
            red = red || !Bolts("RedThunderStrikeFx").empty();
            return red;
        },
        20000))
        << thunderHits << " thunder hits";
    EXPECT_TRUE(Bolts("ThunderStrikeFx").empty()) << "every hit crits: only red bolts";
}

}  // namespace
}  // namespace Quarn::Testing
