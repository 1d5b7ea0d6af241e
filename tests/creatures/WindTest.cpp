// Wind zones bend arrows; the dragon's bullet keeps its own origin and breath.
#include <glm/geometric.hpp>

#include "WeaponFixture.h"
#include "run/weapons/DragonProjectile.h"

namespace Quarn::CreatureTest {

namespace {

// Sends two arrows through a wind zone and sets up a dragon bullet twice, checking the direction,
// speed and breath that result. Zone places a trigger box blowing along +x, the inherited Shoot
// launches a projectile along +z, and Frames lets the physics step carry it through. The bullet
// test runs no frames and reads only what the set-up calls leave behind.
class WindTest : public WeaponFixture {
protected:
    void Zone(const glm::vec3& at) {
        Engine::SceneObject& zone = world.CreateObject("Wind");
        zone.GetTransform().SetPosition(at);
        auto& box = zone.AddComponent<Engine::BoxCollider>();
        box.SetSize(glm::vec3(4.0f, 4.0f, 1.0f));
        box.SetTrigger(true);
        auto& wind = zone.AddComponent<Game::WindArea>();
        wind.windForce = glm::vec3(1.0f, 0.0f, 0.0f);
        wind.endValueTime = 0.25f;
    }
};

TEST_F(WindTest, TheSameWindTurnsALongAimedDirectionLessThanAUnitOne) {
    Zone(glm::vec3(0.0f, 0.0f, 2.0f));
    Game::BasicArrow& unit = Shoot<Game::BasicArrow>(glm::vec3(0.0f), 10.0f, 100.0f, 0);
    Game::BasicArrow& aimed =
        Shoot<Game::BasicArrow>(glm::vec3(0.5f, 0.0f, 0.0f), 10.0f, 100.0f, 0);
    // Shoot passes a unit direction, so a second Setup gives this arrow its direction of length
    // 10.
    aimed.Setup(nullptr, 10.0f, 100.0f, 0, glm::vec3(0.0f, 0.0f, 10.0f));
    Frames(40);
    // Both directions gain the same 1 in x. Against a z of 1 that is a strong turn, against a z of
    // 10 a slight one.
    EXPECT_NEAR(unit.curDir.x, 1.0f, 1e-4f);
    EXPECT_NEAR(aimed.curDir.x, 1.0f, 1e-4f);
    const glm::vec3 unitVelocity = unit.GetComponent<Engine::PhysicsBody>()->Velocity();
    const glm::vec3 aimedVelocity = aimed.GetComponent<Engine::PhysicsBody>()->Velocity();
    EXPECT_NEAR(glm::length(unitVelocity), 10.0f, 1e-3f) << "the speed is kept";
    EXPECT_GT(unitVelocity.x / unitVelocity.z, aimedVelocity.x / aimedVelocity.z);
}

TEST_F(WindTest, TheDragonsBulletCountsAsTheDragonAndItsBreathStartsAtZero) {
    Game::DragonProjectile& bullet = Shoot<Game::DragonProjectile>(glm::vec3(0.0f), 5.0f, 10.0f, 0);
    bullet.SetDragonBreathCoef(0.5f);
    bullet.Setup(nullptr, 30.0f, 5.0f, 10.0f, 0, 1.0f, glm::vec3(0.0f, 0.0f, 1.0f), true, true);
    // Setup clears the 0.5 set before it; the calls after it add up, 0.25 + 0.5 = 0.75.
    EXPECT_FLOAT_EQ(bullet.dragonBreathMulti, 0.0f);
    bullet.SetDragonBreathCoef(0.25f);
    bullet.SetDragonBreathCoef(0.5f);
    EXPECT_FLOAT_EQ(bullet.dragonBreathMulti, 0.75f);
    EXPECT_EQ(bullet.damageOrigin(), Game::DamageOrigin::Dragon);
    EXPECT_FLOAT_EQ(bullet.lifeDistance, 10.0f) << "the retired set-up changes no flight";
}

}  // namespace

}  // namespace Quarn::CreatureTest
