// The enemy animator behaviours on a state machine run frame by frame: the attack speed holds
// only while its state plays, the bool holders hold, and the state timer counts game time.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "creatures/enemy/anim/AnimStateBehaviours.h"
#include "engine/render/anim/AnimationStateMachine.h"
#include "engine/render/anim/AnimatorControllerAsset.h"

namespace Quarn::EnemyShotsTest {
namespace {

using Json = nlohmann::ordered_json;

// Each test builds a machine of its own, spends one Update in Idle and then changes state by the
// Attack bool alone. Both transitions have duration 0, so the Update after that bool flips already
// ends in the other state.
class AnimStateBehaviourTest : public ::testing::Test {
protected:
    // The asset names its behaviours by type string, so they are registered before a test parses
    // it.
    void SetUp() override { Creature::Enemy::RegisterAnimStateBehaviours(); }

    static std::shared_ptr<const Engine::AnimatorControllerAsset> Asset() {
        const Json json = Json::parse(R"({
          "parameters": [
            {"name": "Attack", "type": "bool"},
            {"name": "isCasting", "type": "bool"},
            {"name": "holding", "type": "bool"},
            {"name": "combo", "type": "trigger"},
            {"name": "roll", "type": "trigger"},
            {"name": "attackTime", "type": "float"}
          ],
          "defaultState": "Idle",
          "states": [
            {"name": "Idle", "length": 1.0, "loop": true},
            {"name": "Attack", "length": 10.0, "loop": true, "behaviours": [
              {"type": "AttackStateSpeedControl", "speed": 2},
              {"type": "BoolOperator2", "boolName": "isCasting", "status": true},
              {"type": "BoolOperator1", "boolName": "holding", "status": true},
              {"type": "ResetTimer", "timerName": "attackTime"}
            ]}
          ],
          "transitions": [
            {"from": "Idle", "to": "Attack", "conditions": [{"parameter": "Attack", "mode": "if"}], "duration": 0},
            {"from": "Attack", "to": "Idle", "conditions": [{"parameter": "Attack", "mode": "ifNot"}], "duration": 0}
          ]
        })");
        std::string error;
        auto asset = Engine::AnimatorControllerAsset::FromJson(json, error);
        // ASSERT cannot be used in a function that returns a value, so a failed load is reported
        // with its error text and the null asset still goes back to the test.
        EXPECT_TRUE(asset) << error;
        return asset;
    }
};

TEST_F(AnimStateBehaviourTest, TheAttackPlaysAtItsSpeedAndLeavesTheAnimatorAtOne) {
    Engine::AnimationStateMachine m(Asset());
    m.Update(0.1f);
    // A speed that is neither 1 nor 2, so the last check can tell a reset to 1 from a return to
    // the speed before the state.
    m.SetSpeed(0.5f);
    m.SetBool("Attack", true);
    m.Update(0.1f);
    ASSERT_TRUE(m.CurrentStateInfo().IsName("Attack"));
    EXPECT_FLOAT_EQ(m.Speed(), 2.0f);
    m.SetBool("Attack", false);
    m.Update(0.1f);
    ASSERT_TRUE(m.CurrentStateInfo().IsName("Idle"));
    EXPECT_FLOAT_EQ(m.Speed(), 1.0f) << "1 after the state, whatever it was before";
}

TEST_F(AnimStateBehaviourTest, TheBoolHoldersKeepTheirParametersWhileTheStatePlays) {
    Engine::AnimationStateMachine m(Asset());
    m.Update(0.1f);
    m.SetBool("isCasting", true);
    m.SetBool("Attack", true);
    m.Update(0.1f);
    EXPECT_FALSE(m.GetBool("isCasting")) << "held at not status from the entry on";
    for (int frame = 0; frame < 5; ++frame) {
        // Every parameter is set against its held value before each update, so a behaviour that
        // wrote only on entry would fail in the first pass. No transition reads combo or roll, so
        // it is not a transition that clears them.
        m.SetBool("isCasting", true);
        m.SetBool("holding", false);
        m.SetTrigger("combo");
        m.SetTrigger("roll");
        m.Update(0.1f);
        EXPECT_FALSE(m.GetBool("isCasting"));
        EXPECT_TRUE(m.GetBool("holding"));
        EXPECT_FALSE(m.GetBool("combo")) << "the combo trigger does not pile up";
        EXPECT_FALSE(m.GetBool("roll"));
    }
}

TEST_F(AnimStateBehaviourTest, TheTimerSumsGameTimeInItsStateStandsStillWhenPausedAndResets) {
    Engine::AnimationStateMachine m(Asset());
    m.Update(0.1f);
    m.SetBool("Attack", true);
    m.Update(0.1f);  // the frame that enters the state; its updates begin with the next
    // Two quarters make 0.5; had the entering frame counted, the sum would be 0.6.
    m.Update(0.25f);
    m.Update(0.25f);
    EXPECT_FLOAT_EQ(m.GetFloat("attackTime"), 0.5f);
    m.Update(0.0f);  // a paused frame
    EXPECT_FLOAT_EQ(m.GetFloat("attackTime"), 0.5f);
    m.SetBool("Attack", false);
    m.Update(0.1f);
    EXPECT_FLOAT_EQ(m.GetFloat("attackTime"), 0.0f);
    m.SetBool("Attack", true);
    // Entering takes this 0.1 again without counting it, so the timer ends at 0.2, not at 0.3, and
    // not at 0.7 from the old sum.
    m.Update(0.1f);
    m.Update(0.2f);
    EXPECT_FLOAT_EQ(m.GetFloat("attackTime"), 0.2f) << "counting from 0 again";
}

}  // namespace
}  // namespace Quarn::EnemyShotsTest
