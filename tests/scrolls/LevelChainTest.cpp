// Weapon level chains: each grant reaches the next level, level 4 gives the upgrade skill once,
// a chain taken away and granted again applies nothing twice, and resumes replay the levels.
#include <gtest/gtest.h>

#include "run/PlayerData.h"
#include "scrolls/chains/LevelStepScroll.h"
#include "tests/scrolls/ScrollRunFixture.h"

namespace Quarn::Game::Testing {
namespace {

// Stands in for the hero, which takes an upgrade skill at every update of its attribute above 0.
struct SkillWatcher {
    // Counts updates, not the value, so a repeated unlock shows even when the attribute stays at
    // 1.
    int unlocks = 0;
    PlayerData* sheet = nullptr;
    void OnUpdated(std::int32_t value) {
        // An update to 0 is not an unlock, so clearing the attribute leaves the count alone.
        if (value > 0) {
            ++unlocks;
        }
    }
};

// Sets up a chain of seven levels that each add 0.1 to the same multiplier, so the rise in Damage
// tells how many levels have been applied: 0.5 means five.
class LevelChainTest : public ScrollRunTest {
protected:
    void SetUp() override {
        ScrollRunTest::SetUp();
        StartRun();
        MakeManager();
        // Registered with the manager as a Weapon scroll, which is what lets GetScrolls offer it
        // later.
        chain = Add<BaseLevelScroll>("MultiArrowChain", ScrollType::Weapon);
        for (int level = 1; level <= 7; ++level) {
            // The cast is unchecked, so the factory must return a LevelStepScroll for these names;
            // the steps are then filled in by hand.
            auto step = std::static_pointer_cast<LevelStepScroll>(MakeLevelStepScroll(
                "MultiArrowLv" + std::to_string(level), "MultiArrowLv" + std::to_string(level)));
            step->steps.push_back({"NormalAtk_DmgMultiplier", LevelStep::Op::Add, 0.1f});
            chain->levelScrolls.push_back(step);
        }
        run->m_PlayerData().PassiveSkill_MultiArrow.OnValueUpdated.Add(&watcher,
                                                                       &SkillWatcher::OnUpdated);
    }
    float Damage() { return run->m_PlayerData().NormalAtk_DmgMultiplier.Value(); }

    std::shared_ptr<BaseLevelScroll> chain;
    SkillWatcher watcher;
};

TEST_F(LevelChainTest, GrantsClimbToTheLastLevelAndLevelFourUnlocksTheSkillOnce) {
    float start = Damage();
    for (int i = 0; i < 3; ++i) {
        manager->TriggerScroll(chain.get());
    }
    EXPECT_EQ(watcher.unlocks, 0);
    // Level n sits at index n - 1, so after three grants index 2 is active and index 3 is not. The
    // chain doesn't count as one of its own levels.
    EXPECT_TRUE(chain->CheckActiveSubScroll(chain->levelScrolls[2].get()));
    EXPECT_FALSE(chain->CheckActiveSubScroll(chain->levelScrolls[3].get()));
    EXPECT_FALSE(chain->CheckActiveSubScroll(chain.get()));
    manager->TriggerScroll(chain.get());
    EXPECT_EQ(watcher.unlocks, 1);
    EXPECT_EQ(run->m_PlayerData().PassiveSkill_MultiArrow.Value(), 1);
    // Nine grants in all: the manager counts every one, but the level stops at 7 and the last two
    // add nothing.
    for (int i = 0; i < 5; ++i) {
        manager->TriggerScroll(chain.get());
    }
    EXPECT_EQ(manager->GetValidScrollAmount(chain.get()), 9);
    EXPECT_EQ(chain->curLevel, 7);
    EXPECT_NEAR(Damage(), start + 0.7f, 1e-5f) << "seven levels, once each";
    EXPECT_EQ(watcher.unlocks, 1);
}

TEST_F(LevelChainTest, ATakenChainGrantedAgainAppliesNothingTwice) {
    float start = Damage();
    for (int i = 0; i < 5; ++i) {
        manager->TriggerScroll(chain.get());
    }
    // Removal sets the level back to 0 without undoing the effects. The chain must therefore
    // remember which levels it has applied, or the next five grants would bring the rise to 1.0.
    manager->RemoveEvent(chain.get());
    EXPECT_EQ(chain->curLevel, 0);
    EXPECT_NEAR(Damage(), start + 0.5f, 1e-5f) << "the levels' effects stay";
    for (int i = 0; i < 5; ++i) {
        manager->TriggerScroll(chain.get());
    }
    EXPECT_EQ(chain->curLevel, 5);
    EXPECT_NEAR(Damage(), start + 0.5f, 1e-5f);
    EXPECT_EQ(watcher.unlocks, 1) << "no second upgrade skill";
    // The sixth grant reaches a level not applied before, so only this one adds 0.1.
    manager->TriggerScroll(chain.get());
    EXPECT_NEAR(Damage(), start + 0.6f, 1e-5f) << "a new level still applies";

    // A new run starts clean.
    chain->ResetValue();
    manager->ClearEvent();
    manager->TriggerScroll(chain.get());
    EXPECT_NEAR(Damage(), start + 0.7f, 1e-5f);
}

TEST_F(LevelChainTest, ResumeReplaysTheLevelsAndOffersDropACompleteChain) {
    float start = Damage();
    // One call with an amount of 4 has to pass through levels 1 to 4, skill included; jumping
    // straight to level 4 would add only 0.1.
    manager->LoadRecoverScroll(chain.get(), 4, {});
    EXPECT_EQ(chain->curLevel, 4);
    EXPECT_EQ(watcher.unlocks, 1);
    EXPECT_NEAR(Damage(), start + 0.4f, 1e-5f);
    EXPECT_EQ(manager->GetScrolls(1, {ScrollType::Weapon}).size(), 1u) << "owned, below the top";
    // Three more grants reach level 7, and the complete chain leaves the offers.
    for (int i = 0; i < 3; ++i) {
        manager->TriggerScroll(chain.get());
    }
    EXPECT_TRUE(manager->GetScrolls(1, {ScrollType::Weapon}).empty());
}

TEST_F(LevelChainTest, ShortLevelListsStopAndResetsReachEveryLevel) {
    struct Level : CountingScroll {
        using CountingScroll::CountingScroll;
    };
    auto shortChain = Add<BaseLevelScroll>("Short", ScrollType::Weapon);
    auto only = std::make_shared<Level>("OnlyLevel");
    shortChain->levelScrolls = {only};
    // The reset is passed to the level although it was never reached, so state kept in any level
    // is cleared for a new run.
    shortChain->ResetValue();
    EXPECT_EQ(only->resets, 1) << "reset without ever triggering";
    shortChain->OnTrigger();
    // The list holds one level, so the second grant must neither read past its end nor trigger
    // that level again.
    shortChain->OnTrigger();
    EXPECT_EQ(shortChain->curLevel, 1);
    EXPECT_EQ(only->triggers, 1);
}

}  // namespace
}  // namespace Quarn::Game::Testing
