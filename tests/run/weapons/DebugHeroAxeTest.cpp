// The throwing axe in the run scene as the game builds it: the hero table's developers' hero
// carries it beside the bow and the swords; a throw spends the axe in hand, the axe comes back
// to a point ahead of the running hero, and the hero catching it has it in hand again, with
// the catch's flash lent by the run's cast-object pool.
#include <gtest/gtest.h>

#include <vector>

#include "content/run/HeroContent.h"
#include "creatures/hero/BaseHero.h"
#include "creatures/hero/HeroTable.h"
#include "creatures/skills/BaseSkill.h"
#include "creatures/skills/axe/AxeSkill.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "run/PlayerData.h"
#include "run/pools/HeroCastObjPoolManager.h"
#include "run/weapons/AxeProjectile.h"
#include "tests/run/RunWiringFixture.h"

namespace Quarn::Testing {
namespace {

class DebugHeroAxeTest : public RunWiringFixture {
protected:
    std::vector<Game::AxeProjectile*> AxesOut() {
        std::vector<Game::AxeProjectile*> axes;
        RunScene().CollectActive(axes);
        return axes;
    }
    // Frames with the hero running straight on, answering any offer that pauses the run.
    template <class Done>
    bool RunOn(Done done, int frames) {
        for (int frame = 0; frame < frames && !done(); ++frame) {
            AnswerOpenChoices();
            driver->RunFrames(1);
        }
        return done();
    }
};

TEST_F(DebugHeroAxeTest, TheDevelopersHeroThrowsTheAxeAndCatchesItAgain) {
    const auto table = Content::HeroTableAsset();
    const auto debugHero = table->GetConfig(Creature::Hero::HeroType::DebugHero);
    ASSERT_NE(debugHero, nullptr);
    StartRun();
    Game::PlayerData& sheet = Run().m_PlayerData();
    sheet.Health.SetValue(1'000'000'000);
    Game::BaseHero& hero = *Run().GameData().Hero();
    hero.Init(debugHero, 1.0f, 1.0f);
    const Skill::AxeSkill* axe = nullptr;
    for (const auto& skill : hero.Skills()) {
        axe = axe != nullptr ? axe : dynamic_cast<const Skill::AxeSkill*>(skill.get());
    }
    ASSERT_NE(axe, nullptr) << "the developers' hero carries the axe";
    ASSERT_EQ(sheet.Axe_CurUnitCount.Value(), 1);

    ASSERT_TRUE(RunOn([&] { return !AxesOut().empty(); }, 3000)) << "the hero throws";
    EXPECT_EQ(sheet.Axe_CurUnitCount.Value(), 0) << "the throw spent the axe in hand";
    Game::AxeProjectile* thrown = AxesOut().front();
    EXPECT_EQ(thrown->backToPlayerTime, sheet.Axe_BackTime.Value());

    // Back in hand once it is caught (or lost behind the running hero), never above one.
    ASSERT_TRUE(RunOn([&] { return sheet.Axe_CurUnitCount.Value() == 1; }, 600));
    // Throws and catches go on; a caught axe shows the pooled flash at the hero's feet.
    ASSERT_TRUE(RunOn(
        [&] {
            const Game::TemplatePools::Pool* flashes =
                Game::HeroCastObjPoolManager::Instance()->heroCastObjPool().Find("AxeCatchFx");
            return flashes != nullptr;
        },
        6000))
        << "the hero catches an axe";
    EXPECT_LE(sheet.Axe_CurUnitCount.Value(), sheet.Axe_MaxUnitCount.Value());
}

}  // namespace
}  // namespace Quarn::Testing
