#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/async/Tweens.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/World.h"

namespace {

// What a step of a sequence made of intervals and callbacks must call, worked out from scratch:
// going forward to a time, every callback in placing order that starts after the last time
// and no later than this one, plus on the first step (or the first after a rewind, or while
// the last time was below zero) every one starting at zero or before. Callbacks placed during
// the walk are met by it.
constexpr int kPlacedPairs = 10;  // enough to make the sequence move its items

struct CallbackTimeline {
    struct Placed {
        float start;
        std::string name;
        bool placesMore;  // places kPlacedPairs of "behind" at 1.5 s and "ahead" at 3 s
    };
    std::vector<Placed> placed;
    float last = -1.0f;

    void Walk(float time, std::vector<std::string>& called) {
        if (time >= last) {
            for (size_t i = 0; i < placed.size(); ++i) {
                const Placed item = placed[i];
                if (item.start <= time &&
                    (item.start > last || (last < 0.0f && item.start <= 0.0f))) {
                    called.push_back(item.name);
                    for (int k = 0; item.placesMore && k < kPlacedPairs; ++k) {
                        placed.push_back({1.5f, "behind", false});
                        placed.push_back({3.0f, "ahead", false});
                    }
                }
            }
        }
        last = time;
    }
};

enum class Act {
    Step,      // one frame, the curve answering `value` seconds into the timeline
    Place,     // a callback at `value` seconds
    Shift,     // everything `value` seconds later
    Lengthen,  // `value` seconds more at the end
    Restart,   // from the start, the curve answering `value`
};

struct TimelineAct {
    Act act;
    float value;
};

class SequenceTest : public ::testing::Test {
public:
    Engine::World world;
    Engine::HeadlessDriver driver{world, 0.1f};
};

TEST_F(SequenceTest, ACallbackSequenceCallsWhatAWalkFromScratchWouldAtEveryStep) {
    // The curve answers the time the case asks for, so the steps can go anywhere: back,
    // forward, onto a start exactly, below zero.
    float asked = 0.0f;
    Engine::Sequence sequence = Engine::Tweens::NewSequence();
    sequence.SetEase([&](float) { return asked / sequence.Duration(); });
    sequence.AppendInterval(64.0f);
    CallbackTimeline model;
    std::vector<std::string> called;
    std::vector<std::string> expected;
    const auto place = [&](float start, const std::string& name, bool placesMore = false) {
        model.placed.push_back({start, name, placesMore});
        if (!placesMore) {
            sequence.InsertCallback(start, [&called, name] { called.push_back(name); });
            return;
        }
        // Small enough to sit inside its std::function, so moving the items moves it; it
        // reads what it captured after each placing.
        sequence.InsertCallback(start, [&called, &sequence] {
            called.push_back("placer");
            for (int k = 0; k < kPlacedPairs; ++k) {
                sequence.InsertCallback(1.5f, [&called] { called.push_back("behind"); });
                sequence.InsertCallback(3.0f, [&called] { called.push_back("ahead"); });
            }
        });
    };
    place(-1.0f, "below zero");
    place(0.0f, "zero");
    place(0.3f, "a");
    place(0.3f, "b");
    place(1.0f, "one");
    place(2.0f, "placer", true);
    place(2.5f, "c");
    place(7.0f, "late");

    const TimelineAct acts[] = {
        {Act::Step, 0.0f},  {Act::Step, 0.1f},     {Act::Step, 0.3f},     {Act::Step, 0.3f},
        {Act::Step, 0.9f},  {Act::Place, 0.95f},   {Act::Step, 0.97f},    {Act::Step, 1.0f},
        {Act::Step, 2.2f},  {Act::Step, 2.6f},     {Act::Step, 0.5f},     {Act::Step, 0.8f},
        {Act::Step, 1.2f},  {Act::Shift, 0.25f},   {Act::Step, 1.3f},     {Act::Step, -0.3f},
        {Act::Step, -0.2f}, {Act::Restart, 0.0f},  {Act::Step, 0.2f},     {Act::Step, 64.0f},
        {Act::Step, 64.0f}, {Act::Lengthen, 8.0f}, {Act::Step, 70.0f},    {Act::Place, 71.0f},
        {Act::Step, 70.5f}, {Act::Step, 71.0f},    {Act::Restart, 71.5f}, {Act::Step, 71.6f},
    };
    int at = 0;
    for (const TimelineAct& act : acts) {
        SCOPED_TRACE(at++);
        switch (act.act) {
            case Act::Step:
            case Act::Restart: {
                asked = act.value;
                const float duration = sequence.Duration();
                const float time = act.value / duration * duration;
                if (act.act == Act::Restart) {
                    model.last = -1.0f;
                    sequence.Restart();
                } else {
                    driver.RunFrames(1);
                }
                model.Walk(time, expected);
                break;
            }
            case Act::Place:
                place(act.value, "placed " + std::to_string(at));
                break;
            case Act::Shift:
                for (CallbackTimeline::Placed& item : model.placed) {
                    item.start += act.value;
                }
                sequence.PrependInterval(act.value);
                break;
            case Act::Lengthen:
                sequence.AppendInterval(act.value);
                break;
        }
        ASSERT_EQ(called, expected);
        ASSERT_TRUE(sequence.IsPlaying());
    }
}

}  // namespace
