// The hero's shape model under the hero node of a run: the node's mover finds what it needs
// on the model, so the hero runs along the lane and follows a drag.
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "content/run/HeroContent.h"
#include "creatures/hero/PlayerMoveManager.h"
#include "engine/assets/ObjectTemplate.h"
#include "tests/content/run/stage/StageFixture.h"

namespace Quarn::Testing {
namespace {

class HeroModelTest : public StageFixture {};

TEST_F(HeroModelTest, TheShapeModelLetsItsNodeRunForwardAndSteer) {
    Engine::SceneObject& node = world.CreateObject("HeroNode");
    node.AddComponent<Creature::Enemy::PlayerMoveManager>().gameManager = manager;
    ASSERT_NE(Content::HeroTemplate().Instantiate(world, &node), nullptr);
    Frames(30);
    const glm::vec3 ran = node.GetTransform().Position();
    EXPECT_GT(ran.z, 0.0f);

    input.Queue(Engine::InputEvent::Down({540.0f, 500.0f}));
    Frame();
    input.Queue(Engine::InputEvent::Move({640.0f, 500.0f}));
    Frame();
    EXPECT_GT(node.GetTransform().Position().x, ran.x);
}

}  // namespace
}  // namespace Quarn::Testing
