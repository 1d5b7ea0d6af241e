// A shipped caster taken from the spawner's pool casts by itself and is killed mid-cast through
// the damage channel: its death and the pool's despawn. What its cast still makes afterwards is
// live under the run's cast-object node and hurts, the whole cast lands as it would have with the
// caster alive, and all of it leaves again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/run/enemy_hazards/HazardEnemyContent.h"
#include "content/run/enemy_shots/EnemyShotContent.h"
#include "enemy_skills/hazards/DOTController.h"
#include "enemy_skills/hazards/Obstacles.h"
#include "enemy_skills/projectiles/DelayExplosionProjectile.h"
#include "enemy_skills/projectiles/EnemyNormalProjectile.h"
#include "enemy_skills/projectiles/EnemyThrowProjectile.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "tests/enemy_skills/ProcessFixture.h"

namespace Quarn::EnemySkillsTest {
namespace {

/// Every object carrying T that appears live (active) while frames run, once each: what a
/// cast makes under an inactive parent never shows.
template <class T>
class Appearances {
public:
    void Look(Engine::World& world) {
        for (T* made : world.GetSceneManager().FindAllActive<T>()) {
            if (!Seen(made->GetSceneObject())) {
                seen_.emplace_back(&made->GetSceneObject());
            }
        }
    }
    int Count() const { return static_cast<int>(seen_.size()); }
    int StillThere() const {
        int left = 0;
        for (const auto& object : seen_) {
            left += object.Get() != nullptr && !object->IsDestroyed() ? 1 : 0;
        }
        return left;
    }
    bool AllUnder(const Engine::SceneObject* root) const {
        for (const auto& object : seen_) {
            if (object.Get() != nullptr && object->Parent() != root) {
                return false;
            }
        }
        return true;
    }

private:
    bool Seen(const Engine::SceneObject& object) const {
        for (const auto& known : seen_) {
            if (known.Get() == &object) {
                return true;
            }
        }
        return false;
    }
    std::vector<Engine::Ref<Engine::SceneObject>> seen_;
};

struct AfterDeathCase {
    const char* name;
    std::function<std::shared_ptr<EnemyConfig>()> caster;
    float killAfter;  // seconds from the start of the cast
    int made;         // what the whole cast makes
    float settle;     // seconds until everything it made has gone
};

std::ostream& operator<<(std::ostream& out, const AfterDeathCase& c) {
    return out << c.name;
}

class CastAfterDeath : public ProcessFixture,
                       public ::testing::WithParamInterface<std::tuple<AfterDeathCase, bool>> {
protected:
    void SetUp() override {
        ProcessFixture::SetUp();
        castRoot = &world.CreateObject("CastObjNode");
        run->m_CastObjNode = castRoot;
        SpawnHero(glm::vec3(0.0f));
        run->GameData().Hero()->OnHealthValueChange.Add(
            [this](Game::IWeapon*, Game::DamageOrigin, std::int64_t change, bool, bool) {
                if (change < 0) {
                    ++heroHits;
                }
            });
    }

    /// Runs frames until the enemy has started a cast of its own (its one skill went on
    /// cooldown); false when it never does.
    bool UntilItCasts(Game::BaseEnemy& enemy) {
        for (int frame = 0; frame < 10 * kFramesPerSecond; ++frame) {
            Frames(1);
            if (!enemy.Skills().front()->IsAvailable()) {
                return true;
            }
        }
        return false;
    }

    template <class T>
    void Run(Appearances<T>& made, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * kFramesPerSecond); ++frame) {
            Frames(1);
            made.Look(world);
        }
    }

    template <class T>
    void Check(const AfterDeathCase& c, bool killed) {
        auto& caster = SpawnAt(c.caster(), glm::vec3(0.0f, 0.0f, 5.0f));
        ASSERT_TRUE(UntilItCasts(caster)) << c.name << " never cast";
        // One cast only: the living caster would cast again once its cooldown is over.
        caster.Skills().front()->SetCDTime(1000.0f, 1000.0f);
        Appearances<T> made;
        made.Look(world);
        Run(made, c.killAfter);
        const int beforeDeath = made.Count();
        if (killed) {
            Kill(caster);
            Frames(1);
            ASSERT_FALSE(caster.IsActiveAndEnabled()) << "the pool took the dead caster back";
            ASSERT_LT(beforeDeath, c.made) << "the kill fell in the middle of the cast";
        }
        Run(made, c.settle);
        EXPECT_EQ(made.Count(), c.made) << "the whole cast lands, live";
        EXPECT_TRUE(made.AllUnder(killed ? castRoot : castRoot->Parent()))
            << "after the death, under the run's cast-object node";
        EXPECT_GT(heroHits, 0) << "and it hurts";
        if (!killed && made.StillThere() > 0) {
            // What a living caster's cast leaves lying goes with its caster's death.
            Kill(caster);
            Frames(1);
        }
        EXPECT_EQ(made.StillThere(), 0) << "and it all leaves";
    }

    Engine::SceneObject* castRoot = nullptr;
    int heroHits = 0;
};

TEST_P(CastAfterDeath, TheCastOfAKilledCasterRunsToItsEnd) {
    const auto& [c, killed] = GetParam();
    const std::string name = c.name;
    if (name == "Rainmaker") {
        Check<Game::EnemyThrowProjectile>(c, killed);
    } else if (name == "Quaker") {
        Check<Game::ObstacleController>(c, killed);
    } else if (name == "Hexer") {
        Check<Game::DOTController>(c, killed);
    } else if (name == "Sapper") {
        Check<Game::DelayExplosionProjectile>(c, killed);
    } else {
        Check<Game::EnemyNormalProjectile>(c, killed);
    }
}

const AfterDeathCase kCases[] = {
    // Killed during its delay, the bolter still fires from where it stood.
    {"Bolter", [] { return Content::EnemyShotAssets().bolter; }, 0.45f, 1, 4.0f},
    {"Worm", [] { return Content::HazardEnemyAssets().worm; }, 0.45f, 1, 4.0f},
    // Killed after its first lobs, the water fall throws all 5 + 30.
    {"Rainmaker", [] { return Content::EnemyShotAssets().rainmaker; }, 0.6f, 35, 12.0f},
    // Killed after the first piece, the crack still reaches the hero.
    {"Quaker", [] { return Content::HazardEnemyAssets().quaker; }, 0.55f, 8, 5.0f},
    // Killed during the wind-up, the zone is still laid on the lane centre.
    {"Hexer", [] { return Content::HazardEnemyAssets().hexer; }, 0.1f, 1, 6.0f},
    // Killed while it turns to the hero, the blast is still laid under the hero, goes off after
    // its fuse and then goes by itself: no death is left to take it.
    {"Sapper", [] { return Content::EnemyShotAssets().sapper; }, 0.1f, 1, 3.0f},
};

INSTANTIATE_TEST_SUITE_P(ShippedCasters, CastAfterDeath,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Killed" : "Alive");
                         });

}  // namespace
}  // namespace Quarn::EnemySkillsTest
