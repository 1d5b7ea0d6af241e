// The update walk visits components in the order they (re)joined it, skipping the ones that
// left, however many leave between frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace {

class Ticker : public Engine::Component {
public:
    // The id is the creation index, so the log of one frame reads as the order of the walk.
    Ticker(std::vector<int>& log, int id) : log_(log), id_(id) {}
    void OnUpdate() override { log_.push_back(id_); }

private:
    std::vector<int>& log_;
    int id_;
};

struct ChurnCase {
    const char* name;
    int objects;
    int switchesPerFrame;
};

class UpdateOrderChurn : public ::testing::TestWithParam<ChurnCase> {};

TEST_P(UpdateOrderChurn, WalkFollowsJoinOrderThroughSwitchesAndDestructions) {
    const ChurnCase& param = GetParam();
    std::vector<int> log;
    Engine::World world;
    Engine::HeadlessDriver driver{world, 1.0f / 60.0f};
    Engine::Random random{99};
    std::vector<Engine::SceneObject*> objects;
    std::vector<int> expected;  // ids in the order they joined the walk
    for (int i = 0; i < param.objects; ++i) {
        objects.push_back(&world.CreateObject("o" + std::to_string(i)));
        objects.back()->AddComponent<Ticker>(log, i);
        expected.push_back(i);
    }
    driver.RunFrames(1);  // every OnStart has run: switching on rejoins at once
    for (int frame = 0; frame < 40; ++frame) {
        std::vector<int> dying;  // still updated in the frame their destruction was asked in
        for (int s = 0; s < param.switchesPerFrame; ++s) {
            const int id = random.Range(0, param.objects);
            Engine::SceneObject* object = objects[static_cast<size_t>(id)];
            // Destroyed earlier; its slot stays null so that the ids of the others keep matching
            // their index.
            if (object == nullptr) {
                continue;
            }
            // An object that is off has no entry here, so at is then the end iterator; only the
            // branch for active objects uses it.
            const auto at = std::find(expected.begin(), expected.end(), id);
            if (random.Range(0, 10) == 0) {
                object->Destroy();
                objects[static_cast<size_t>(id)] = nullptr;
                dying.push_back(id);
            } else if (object->ActiveSelf()) {
                object->SetActive(false);
                expected.erase(at);
            } else {
                object->SetActive(true);
                // Rejoining puts it last: with 0, 1, 2 running, switching 0 off and on gives 1, 2,
                // 0.
                expected.push_back(id);
            }
        }
        log.clear();
        driver.RunFrames(1);
        ASSERT_EQ(log, expected) << "frame " << frame;
        // The destroyed ones drop out only after the comparison, since they were still updated in
        // this frame. An id that was off when destroyed is not in expected, and nothing is removed
        // for it.
        std::erase_if(expected, [&](int id) {
            return std::find(dying.begin(), dying.end(), id) != dying.end();
        });
    }
}

// One case leaves a few gaps in a long walk, the other makes up to 40 switches among 60 objects
// before each frame.
INSTANTIATE_TEST_SUITE_P(Churn, UpdateOrderChurn,
                         ::testing::Values(ChurnCase{"FewLeaveEachFrame", 200, 3},
                                           ChurnCase{"ManyLeaveEachFrame", 60, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
