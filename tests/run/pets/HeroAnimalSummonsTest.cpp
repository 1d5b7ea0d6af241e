// The game's hero in the real run scene keeps as many dogs and dragons as its sheet counts.
#include <gtest/gtest.h>

#include "creatures/hero/BaseHero.h"
#include "run/GameManager.h"
#include "run/PlayerData.h"
#include "run/summons/Dog.h"
#include "run/summons/Dragon.h"
#include "tests/app/RunSceneFixture.h"

namespace Quarn::Game {
namespace {

// Plays the real run scene up to its start and counts the dogs and dragons among the hero's
// summons. The tests raise a count on the player's sheet and compare it with the hero's list. When
// that happens matters: counts raised before the first cast are met by that cast, while later ones
// are met within a frame of the change.
class HeroAnimalSummonsTest : public Testing::RunSceneFixture {
protected:
    struct Count {
        int dogs = 0;
        int dragons = 0;
    };

    static BaseHero* Hero() { return GameManager::Instance()->GameData().Hero(); }
    static PlayerData& Sheet() { return GameManager::Instance()->m_PlayerData(); }
    static Count Animals() {
        Count count;
        for (const Engine::Ref<Summons>& summon : Hero()->SummonsList()) {
            // The cast gives null for a sword and for a reference that has become empty, so
            // neither is counted as an animal.
            count.dogs += dynamic_cast<Dog*>(summon.Get()) != nullptr ? 1 : 0;
            count.dragons += dynamic_cast<Dragon*>(summon.Get()) != nullptr ? 1 : 0;
        }
        return count;
    }
    /// Until the hero has cast its first summons (a moment after it was made).
    void WaitForSummons() {
        // A failed assertion returns from this helper but not from the test, which is why callers
        // wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(driver->RunUntil([] { return Hero()->startFindTarget; }, 200));
        driver->RunFrames(1);
    }
};

TEST_F(HeroAnimalSummonsTest, CountsRaisedBeforeTheFirstSummonsAreCastAtOnceWithTheSwords) {
    StartPastLogin();
    ASSERT_NO_FATAL_FAILURE(PlayUntilStarted());
    ASSERT_NE(Hero(), nullptr);
    EXPECT_FALSE(Hero()->startFindTarget) << "the counts below come before the first cast";
    // Whatever its name suggests, this call raises the count on the sheet.
    Sheet().GetBuffValue("Pet_DogCount", 2);
    Sheet().GetBuffValue("Pet_DragonCount", 1);
    ASSERT_NO_FATAL_FAILURE(WaitForSummons());
    const Count count = Animals();
    EXPECT_EQ(count.dogs, 2);
    EXPECT_EQ(count.dragons, 1);
}

TEST_F(HeroAnimalSummonsTest, ARunWithoutPetsHasNoneAndAPickedCountSummonsThemLater) {
    StartPastLogin();
    ASSERT_NO_FATAL_FAILURE(PlayUntilStarted());
    ASSERT_NE(Hero(), nullptr);
    ASSERT_NO_FATAL_FAILURE(WaitForSummons());
    EXPECT_EQ(Animals().dogs, 0);
    EXPECT_EQ(Animals().dragons, 0);
    // A list that already holds summons proves that the cast has happened, so the zeros above are
    // not just a cast still to come.
    EXPECT_FALSE(Hero()->SummonsList().empty()) << "the swords are there";

    Sheet().GetBuffValue("Pet_DragonCount", 1);
    driver->RunFrames(1);
    EXPECT_EQ(Animals().dragons, 1);
    EXPECT_EQ(Animals().dogs, 0);
    Sheet().GetBuffValue("Pet_DogCount", 1);
    driver->RunFrames(1);
    EXPECT_EQ(Animals().dogs, 1);
    EXPECT_EQ(Animals().dragons, 1) << "a new dog leaves the dragon alone";
}

}  // namespace
}  // namespace Quarn::Game
