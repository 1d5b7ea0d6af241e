#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/World.h"

namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnHit(int amount) { log->push_back(name + std::to_string(amount)); }
    void OnOther(int) { log->push_back(name + "other"); }
};

TEST(EventTest, RemovingAPairRemovesTheLastEqualOne) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    Listener b{&log, "b"};
    Engine::Event<int> event;
    event.Add(&a, &Listener::OnHit);
    event.Add(&b, &Listener::OnHit);
    event.Add(&a, &Listener::OnHit);
    event.Add(&a, &Listener::OnOther);
    EXPECT_TRUE(event.Remove(&a, &Listener::OnHit));
    event.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "aother"}));
    EXPECT_TRUE(event.Remove(&a, &Listener::OnHit));
    EXPECT_FALSE(event.Remove(&a, &Listener::OnHit));
    EXPECT_TRUE(event.Contains(&a, &Listener::OnOther));
    EXPECT_EQ(event.Count(), 2u);
}

TEST(EventTest, DispatchRunsOverASnapshot) {
    Engine::Event<> event;
    std::vector<std::string> log;
    Engine::EventToken second = 0;
    event.Add([&] {
        log.push_back("first");
        event.Remove(second);                       // still called in this dispatch
        event.Add([&] { log.push_back("late"); });  // only from the next dispatch
    });
    second = event.Add([&] { log.push_back("second"); });
    event.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    log.clear();
    event.Clear();
    event.Invoke();
    EXPECT_TRUE(log.empty());
}

struct Receiver : Engine::Component {
    void OnPing(const std::string& text) { received.push_back(text); }
    std::vector<std::string> received;
};

TEST(EventTest, DestroyedComponentTargetsAreSkipped) {
    Engine::World world;
    Engine::Event<const std::string&> event;
    auto& receiver = world.CreateObject("r").AddComponent<Receiver>();
    event.Add(&receiver, &Receiver::OnPing);
    event.Invoke("one");
    EXPECT_EQ(receiver.received, std::vector<std::string>{"one"});
    receiver.GetSceneObject().Destroy();
    world.Step(0.016f);
    event.Invoke("two");  // the target is gone: skipped, never called
    EXPECT_EQ(event.Count(), 1u);
}

}  // namespace
