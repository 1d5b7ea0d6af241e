/*
 * Drives the animation state machine by hand with fixed time steps and checks states, fades,
 * hooks, events and sampled poses. The main fixture registers two behaviours, then builds machines
 * from one JSON controller whose states name those behaviours. Hook calls land in a journal shared
 * by the whole process, so a test empties it just before the step it wants to look at. The last
 * tests leave the fixture: they feed broken controllers to the parser, load one from the data
 * folder and blend curves in a small machine of their own.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/DataFolder.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/render/anim/AnimationStateMachine.h"
#include "engine/render/anim/AnimatorControllerLibrary.h"
#include "engine/render/anim/StateMachineBehaviourRegistry.h"

namespace Engine {
namespace {

using Json = nlohmann::ordered_json;

// Every hook call of the recording behaviour, as "enter Attack", "update Attack", ...
std::vector<std::string>& Journal() {
    // Lives as long as the process because the behaviours are built by registry factories and the
    // tests hold no pointer to them. Entries therefore outlast a test, which is why SetUp clears
    // the list.
    static std::vector<std::string> journal;
    return journal;
}

// Only Idle and Attack carry this behaviour in the test controller, so entering, updating or
// leaving Walk or Dead writes nothing to the journal.
class RecordingBehaviour : public StateMachineBehaviour {
public:
    void OnStateEnter(AnimationStateMachine&, const AnimatorStateInfo& s) override {
        Journal().push_back("enter " + s.name);
    }
    void OnStateUpdate(AnimationStateMachine&, const AnimatorStateInfo& s, float) override {
        Journal().push_back("update " + s.name);
    }
    void OnStateExit(AnimationStateMachine&, const AnimatorStateInfo& s) override {
        Journal().push_back("exit " + s.name);
    }
};

// Sets the machine speed while its state plays, back to 1 when it leaves.
class SpeedWhilePlaying : public StateMachineBehaviour {
public:
    // The speed comes from the behaviour's own JSON object: the controller below gives 2, and the
    // factory falls back to 1 when the key is absent.
    explicit SpeedWhilePlaying(float speed) : speed_(speed) {}
    void OnStateEnter(AnimationStateMachine& a, const AnimatorStateInfo&) override {
        a.SetSpeed(speed_);
    }
    void OnStateExit(AnimationStateMachine& a, const AnimatorStateInfo&) override {
        a.SetSpeed(1.0f);
    }

private:
    float speed_;
};

class AnimationStateMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Journal().clear();
        // The controller JSON refers to these behaviours by type name, so both names are
        // registered before a test builds its machine.
        StateMachineBehaviourRegistry::Register(
            "Recording", [](const Json&) { return std::make_unique<RecordingBehaviour>(); });
        StateMachineBehaviourRegistry::Register("SpeedWhilePlaying", [](const Json& f) {
            return std::make_unique<SpeedWhilePlaying>(f.value("speed", 1.0f));
        });
    }

    // Parses the controller anew on each call, so two machines in one test share no asset. A parse
    // failure is recorded with its reason but does not stop the test here; the caller still gets
    // the null pointer.
    static std::shared_ptr<const AnimatorControllerAsset> Asset() {
        const Json json = Json::parse(R"({
          "parameters": [
            {"name": "Walk", "type": "bool"},
            {"name": "Attack", "type": "trigger"},
            {"name": "Speed", "type": "float", "default": 0},
            {"name": "Hits", "type": "int"}
          ],
          "defaultState": "Idle",
          "states": [
            {"name": "Idle", "length": 1.0, "loop": true, "behaviours": [{"type": "Recording"}]},
            {"name": "Walk", "length": 0.5, "loop": true},
            {"name": "Attack", "length": 1.0,
             "behaviours": [{"type": "Recording"}, {"type": "SpeedWhilePlaying", "speed": 2}],
             "events": [{"time": 0.5, "function": "Hit", "int": 3}]},
            {"name": "Dead", "length": 1.0}
          ],
          "transitions": [
            {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk", "mode": "if"}], "duration": 0},
            {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Walk", "mode": "ifNot"}], "duration": 0},
            {"from": "*", "to": "Attack", "conditions": [{"parameter": "Attack", "mode": "if"}], "duration": 0.2},
            {"from": "Attack", "to": "Idle", "exitTime": 1.0, "duration": 0},
            {"from": "*", "to": "Dead", "conditions": [{"parameter": "Hits", "mode": "greater", "threshold": 2}], "duration": 0}
          ]
        })");
        std::string error;
        auto asset = AnimatorControllerAsset::FromJson(json, error);
        EXPECT_TRUE(asset) << error;
        return asset;
    }
};

TEST_F(AnimationStateMachineTest, ParametersDriveTransitionsAndTriggersAreConsumed) {
    AnimationStateMachine m(Asset());
    m.Update(0.1f);
    EXPECT_TRUE(m.CurrentStateInfo().IsName("Idle"));

    // The Idle and Walk transitions have duration 0, so a single update both starts and completes
    // the switch, and the new state is already the current one.
    m.SetBool("Walk", true);
    m.Update(0.1f);
    EXPECT_TRUE(m.CurrentStateInfo().IsName("Walk"));
    m.SetBool("Walk", false);
    m.Update(0.1f);
    EXPECT_TRUE(m.CurrentStateInfo().IsName("Idle"));

    m.SetTrigger("Attack");
    // Unlike the Walk switch, this transition has duration 0.2, so a step of 0.1 leaves the
    // machine inside it: Attack is still the next state, yet the trigger is already used up.
    m.Update(0.1f);
    EXPECT_TRUE(m.IsInTransition());
    EXPECT_EQ(m.NextStateInfo().name, "Attack");
    EXPECT_FALSE(m.GetBool("Attack")) << "the transition consumes its trigger";

    // A reset trigger never fires.
    AnimationStateMachine other(Asset());
    other.SetTrigger("Attack");
    other.ResetTrigger("Attack");
    other.Update(0.1f);
    EXPECT_FALSE(other.IsInTransition());

    // Int comparison from any state.
    other.SetInteger("Hits", 2);
    other.Update(0.1f);
    EXPECT_TRUE(other.CurrentStateInfo().IsName("Idle"));
    // The mode "greater" is strict: with threshold 2, the value 2 left the machine in Idle and 3
    // moves it to Dead.
    other.SetInteger("Hits", 3);
    other.Update(0.1f);
    EXPECT_TRUE(other.CurrentStateInfo().IsName("Dead"));
}

TEST_F(AnimationStateMachineTest, CrossFadeEntersAtOnceAndLeavesAtTheEndWithHooksInOrder) {
    AnimationStateMachine m(Asset());
    m.Update(0.1f);
    // Drops the entries written by the first update in Idle, so the comparison below sees only
    // what CrossFade itself calls.
    Journal().clear();
    ASSERT_TRUE(m.CrossFade("Attack", 0.2f));  // 0.2 of Idle's 1 s
    // The enter hooks run inside CrossFade, before any further update. That is also why the speed
    // is already 2 on the next line and counts for the fade's first step.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"enter Attack"}));
    EXPECT_FLOAT_EQ(m.Speed(), 2.0f);
    Journal().clear();
    m.Update(0.05f);  // 0.1 s of fade at speed 2
    EXPECT_TRUE(m.IsInTransition());
    // The fade lasts 0.2 s and 0.05 s at speed 2 covers 0.1 s of it, so progress is 0.1 / 0.2 =
    // 0.5. Both states are updated while it runs, the one being left first.
    EXPECT_NEAR(m.TransitionProgress(), 0.5f, 1e-5f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"update Idle", "update Attack"}));
    Journal().clear();
    m.Update(0.05f);
    EXPECT_FALSE(m.IsInTransition());
    EXPECT_TRUE(m.CurrentStateInfo().IsName("Attack"));
    // The second step brings the fade to 0.2 s and ends it. Idle gets its exit instead of another
    // update, and Attack is updated after that exit within the same call.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"exit Idle", "update Attack"}));

    // The attack plays at double speed, leaves by exit time, and the speed returns to 1.
    Journal().clear();
    // Attack is about 0.2 s in after the fade, and each step adds 0.1 * 2 = 0.2 s, so roughly four
    // more steps reach its 1 s end. The limit of 10 keeps a machine that never leaves from hanging
    // the test.
    for (int i = 0; i < 10 && m.CurrentStateInfo().IsName("Attack"); ++i) {
        m.Update(0.1f);
    }
    EXPECT_TRUE(m.CurrentStateInfo().IsName("Idle"));
    EXPECT_FLOAT_EQ(m.Speed(), 1.0f);
    EXPECT_EQ(Journal().back(), "enter Idle");
}

TEST_F(AnimationStateMachineTest, PlaySwitchesAtOnceAndUnknownStatesAreRefused) {
    AnimationStateMachine m(Asset());
    m.Update(0.1f);
    // Puts the machine in the middle of a fade, so that Play has a running transition to end.
    m.CrossFade("Walk", 0.5f);
    Journal().clear();
    LogCapture log;
    // A refused Play must leave the machine alone: had it run a hook, the journal comparison at
    // the end would show an extra entry.
    EXPECT_FALSE(m.Play("Nope"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Nope"));
    ASSERT_TRUE(m.Play("Attack", 0.25f));
    EXPECT_FALSE(m.IsInTransition());
    EXPECT_TRUE(m.CurrentStateInfo().IsName("Attack"));
    EXPECT_FLOAT_EQ(m.CurrentStateInfo().normalizedTime, 0.25f);
    // The half-entered Walk is dropped too, but it has no recording behaviour, so only Idle's exit
    // and Attack's enter appear.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"exit Idle", "enter Attack"}));
}

TEST_F(AnimationStateMachineTest, EventsFireOncePerPassWithTheirArguments) {
    AnimationStateMachine m(Asset());
    std::vector<AnimationEvent> fired;
    m.SetEventSink([&](const AnimationEvent& e) { fired.push_back(e); });
    m.Play("Attack");
    // Entering Attack has just set the speed to 2. Back at 1, four steps of 0.12 reach 0.48, short
    // of the event at 0.5, and the fifth reaches 0.60. At speed 2 the event would already fire in
    // the third step.
    m.SetSpeed(1.0f);
    for (int i = 0; i < 4; ++i) {
        m.Update(0.12f);
    }
    EXPECT_TRUE(fired.empty());
    m.Update(0.12f);  // crosses 0.5
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].functionName, "Hit");
    EXPECT_EQ(fired[0].intParameter, 3);
    EXPECT_EQ(fired[0].stateName, "Attack");
    // Now at 0.70 in the same pass: an event that has been crossed does not fire again.
    m.Update(0.1f);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(AnimationStateMachineTest, UnknownParametersAreWarnedOnceAndReadAsZero) {
    AnimationStateMachine m(Asset());
    LogCapture log;
    m.SetFloat("Missing", 1.0f);
    m.SetFloat("Missing", 2.0f);
    // Reading the missing name adds no warning either: two writes and one read leave the count at
    // 1. The log is not cleared, so the wrong-type write below raises the same count to 2.
    EXPECT_EQ(m.GetFloat("Missing"), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    m.SetFloat("Walk", 1.0f);  // wrong type
    EXPECT_FALSE(m.GetBool("Walk"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST(AnimatorControllerAssetTest, MalformedMachinesAreRejectedWithAReason) {
    // Each case pairs a controller with a fragment its error text must contain, so being rejected
    // for a different reason also fails. The case with the unknown target state has an exit time
    // for that purpose: without one, it would be open to the complaint about missing conditions as
    // well.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"({"states": []})", "at least one state"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "twice"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "default state"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "C", "exitTime": 1}]})",
         "unknown state"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A"}]})",
         "neither conditions nor exit time"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "conditions": [{"parameter": "x"}]}]})",
         "unknown parameter"},
        {R"({"states": [{"name": "A", "curves": [{"property": "colour", "keys": []}]}]})",
         "unknown property"},
    };
    for (const auto& [text, reason] : cases) {
        std::string error;
        EXPECT_EQ(AnimatorControllerAsset::FromJson(nlohmann::ordered_json::parse(text), error),
                  nullptr)
            << text;
        EXPECT_NE(error.find(reason), std::string::npos) << text << " -> " << error;
    }
}

TEST(AnimatorControllerAssetTest, DemoMachineLoadsFromTheDataFolder) {
    DataFolder data(std::filesystem::path(QUARN_SOURCE_DIR) / "data");
    World world;
    world.Systems().Install(data);
    AnimatorControllerLibrary& library = AnimatorControllerLibrary::Of(world);
    auto asset = library.Load("demo_bobber");
    ASSERT_TRUE(asset);
    // FindState answers with an index, so 0 counts as found.
    EXPECT_GE(asset->FindState("Idle"), 0);
    EXPECT_EQ(library.Load("../secrets"), nullptr);
}

TEST(AnimationStateMachinePoseTest, CurvesBlendAcrossAFade) {
    const auto json = nlohmann::ordered_json::parse(R"({
      "states": [
        {"name": "Low", "curves": [{"property": "position.y", "keys": [[0, 0], [1, 0]]}]},
        {"name": "High", "curves": [{"property": "position.y", "keys": [[0, 2], [1, 2]]},
                                     {"property": "scale.x", "keys": [[0, 3]]}]}
      ]})");
    std::string error;
    AnimationStateMachine m(AnimatorControllerAsset::FromJson(json, error));
    // With no default state named, the machine starts in Low, the first one listed. The fade
    // length here is in seconds, so an update of 0.5 stands exactly halfway.
    m.CrossFadeInFixedTime("High", 1.0f);
    m.Update(0.5f);
    const auto pose = m.SamplePose();
    // Index 1 holds position.y: halfway between Low's 0 and High's 2 is 1. Index 6 holds scale.x,
    // which only High has a curve for.
    EXPECT_NEAR(pose[1], 1.0f, 1e-5f);
    EXPECT_NEAR(pose[6], 2.0f, 1e-5f);  // halfway from the neutral scale 1 to 3
}

}  // namespace
}  // namespace Engine
