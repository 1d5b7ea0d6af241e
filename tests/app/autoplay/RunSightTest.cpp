// What the scripted player sees of a real run to steer by: the run's own lists read into kept
// ones, of the enemies only those the steering reads, against everything the run shows.
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <vector>

#include "app/autoplay/RunSight.h"
#include "app/autoplay/Steering.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/enemy/EnemyProjectile.h"
#include "creatures/hero/BaseHero.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "run/FlagGroupManager.h"
#include "run/GameManager.h"
#include "run/PlayData.h"
#include "run/RunRandom.h"
#include "run/flags/FlagBuffItem.h"
#include "run/formula/GameFormula.h"
#include "tests/app/RunSceneFixture.h"
#include "tests/creatures/enemy/OpenRunPanels.h"
#include "tests/creatures/enemy/ShippedRunWorld.h"

namespace Quarn::Autoplay {
namespace {

// Every live enemy, every shot in flight and every shown flag of the run, in the run's order.
struct WholeRun {
    std::vector<glm::vec3> enemies;
    std::vector<Steering::Shot> shots;
    std::vector<Steering::Flag> flags;

    Steering::View Read(Game::GameManager& run, const glm::vec3& hero) {
        for (const auto& enemy : run.GameData().Enemy()) {
            if (!enemy->IsDead()) {
                enemies.push_back(enemy->GetTransform().Position());
            }
            for (const auto& cast : enemy->castObjList()) {
                const Engine::SceneObject* object = cast.Get();
                if (object == nullptr || !object->ActiveInHierarchy()) {
                    continue;
                }
                if (const auto* shot = object->GetComponent<Creature::Enemy::EnemyProjectile>()) {
                    shots.push_back({shot->GetTransform().Position(), shot->velocity});
                }
            }
        }
        for (const auto& group : run.GameData().Flag()) {
            for (const auto& entry : group->flags) {
                const Flag::FlagBuffItem* flag = entry.Get();
                if (flag != nullptr && flag->GetSceneObject().ActiveInHierarchy()) {
                    flags.push_back({flag->GetTransform().Position(), flag->BuffEntry().buffKey});
                }
            }
        }
        return {hero, run.Formula().GetPlayerSpeedForward(), enemies, shots, flags};
    }
};

class RunSightTest : public Testing::RunSceneFixture {};

// Frame by frame of a seeded run on the shipped data (its offers taken and its characters left
// as a player would), with two enemies now and then set just behind the hero and just short of
// the look-ahead (the edges of reach), the steering answers from the sight as from the whole run.
TEST_F(RunSightTest, TheSteeringAnswersFromTheSightAsFromTheWholeRun) {
    dataFolder = Testing::ShippedRunWorld::DataRoot();
    StartPastLogin();
    Game::RunRandom::Seed(7);
    PlayUntilStarted();
    Game::GameManager& run = *Game::GameManager::Instance();
    RunSight sight;
    Steering::Scratch scratch;
    Steering::Scratch wholeScratch;
    int within = 0;
    int beyond = 0;
    int justBehind = 0;
    int shots = 0;
    for (int frame = 0; frame < 2400; ++frame) {
        Testing::KeepTheRunGoing(run);
        driver->RunFrames(1);
        const Game::BaseHero* hero = run.GameData().Hero();
        ASSERT_NE(hero, nullptr);
        const glm::vec3 at = hero->GetTransform().Position();
        if (frame % 40 == 20) {
            // Two live enemies moved to the edges of reach.
            int placed = 0;
            for (const auto& enemy : run.GameData().Enemy()) {
                if (!enemy->IsDead() && placed < 2) {
                    const glm::vec3 was = enemy->GetTransform().Position();
                    const float z =
                        placed == 0 ? at.z - 0.25f : at.z + Steering::kLookAhead - 0.25f;
                    enemy->GetTransform().SetPosition({was.x, was.y, z});
                    ++placed;
                }
            }
        }
        WholeRun whole;
        const Steering::View all = whole.Read(run, at);
        const Steering::View seen = sight.See(run, at);
        for (const glm::vec3& enemy : all.enemies) {
            ++(Steering::Reach(at).Holds(enemy) ? within : beyond);
            justBehind += enemy.z <= at.z && Steering::Reach(at).Holds(enemy) ? 1 : 0;
        }
        shots += static_cast<int>(all.shots.size());

        SCOPED_TRACE(frame);
        std::vector<float> ahead;
        std::vector<float> wholeAhead;
        Steering::EnemiesAhead(seen, ahead);
        Steering::EnemiesAhead(all, wholeAhead);
        EXPECT_EQ(ahead, wholeAhead);
        std::vector<Steering::ShotCrossing> crossings;
        std::vector<Steering::ShotCrossing> wholeCrossings;
        Steering::IncomingShots(seen, crossings);
        Steering::IncomingShots(all, wholeCrossings);
        ASSERT_EQ(crossings.size(), wholeCrossings.size());
        for (std::size_t i = 0; i < crossings.size(); ++i) {
            EXPECT_EQ(crossings[i].x, wholeCrossings[i].x);
            EXPECT_EQ(crossings[i].seconds, wholeCrossings[i].seconds);
        }
        for (const bool toDie : {false, true}) {
            const Steering::Flag* flag = Steering::FlagToTake(seen, toDie);
            const Steering::Flag* wholeFlag = Steering::FlagToTake(all, toDie);
            ASSERT_EQ(flag != nullptr, wholeFlag != nullptr);
            if (flag != nullptr) {
                EXPECT_EQ(flag->position, wholeFlag->position);
                EXPECT_EQ(flag->buffKey, wholeFlag->buffKey);
            }
            EXPECT_EQ(Steering::Target(seen, toDie, scratch),
                      Steering::Target(all, toDie, wholeScratch));
        }
        if (HasFailure()) {
            return;
        }
    }
    // The run showed what the sight leaves out and what it keeps, at the edges of reach too.
    EXPECT_GT(within, 0);
    EXPECT_GT(beyond, 0);
    EXPECT_GT(justBehind, 0);
    EXPECT_GT(shots, 0);
}

}  // namespace
}  // namespace Quarn::Autoplay
