/*
 * Loads, unloads and replaces named scenes and checks which objects survive, which scene is active
 * and when the work is done. The fixture registers three scene builders: running one adds a root
 * with a Tracker and puts the name in built, while a destroyed Tracker writes to log, so the two
 * lists show construction and teardown. Outside a frame LoadScene takes effect before it returns,
 * whereas a load asked for in OnUpdate, or a valid asynchronous one, needs the driver to run
 * frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/async/Awaitables.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace {

struct Tracker : Engine::Component {
    explicit Tracker(std::vector<std::string>& log) : log(log) {}
    void OnDestroy() override { log.push_back("destroyed " + GetSceneObject().Name()); }
    std::vector<std::string>& log;
};

class SceneManagerTest : public ::testing::Test {
protected:
    SceneManagerTest() {
        for (const char* name : {"Login", "Lobby", "Run"}) {
            scenes.RegisterScene(name, [this, name](Engine::Scene& scene) {
                scene.CreateObject(std::string(name) + "Root").AddComponent<Tracker>(log);
                built.push_back(name);
            });
        }
    }

    std::vector<std::string> log;  // outlives the world: teardown writes exit hooks to it
    std::vector<std::string> built;
    Engine::World world;
    Engine::SceneManager& scenes = world.GetSceneManager();
    Engine::HeadlessDriver driver{world, 0.1f};
};

TEST_F(SceneManagerTest, SingleLoadReplacesScenesButKeepsMarkedObjects) {
    scenes.LoadScene("Login");
    Engine::SceneObject& keeper = world.CreateObject("Keeper");
    keeper.MarkDontDestroyOnLoad();
    Engine::Ref<Engine::SceneObject> keeperRef(keeper);
    EXPECT_EQ(scenes.ActiveSceneName(), "Login");

    scenes.LoadScene("Lobby");
    EXPECT_EQ(scenes.ActiveSceneName(), "Lobby");
    EXPECT_EQ(log, std::vector<std::string>{"destroyed LoginRoot"});
    // Keeper has no Tracker, so its survival is checked through the Ref, which turns false once
    // its object is destroyed.
    EXPECT_TRUE(keeperRef);
    EXPECT_TRUE(keeper.IsDontDestroyOnLoad());
    ASSERT_EQ(scenes.LoadedScenes().size(), 1u);

    // Additive loading puts Run beside Lobby without making it active, and unloading it brings the
    // count back from 2 to 1.
    scenes.LoadScene("Run", Engine::LoadMode::Additive);
    EXPECT_EQ(scenes.LoadedScenes().size(), 2u);
    EXPECT_EQ(scenes.ActiveSceneName(), "Lobby");
    EXPECT_TRUE(scenes.UnloadScene("Run"));
    EXPECT_EQ(scenes.LoadedScenes().size(), 1u);
}

TEST_F(SceneManagerTest, OnlyRootObjectsCanBeKept) {
    Engine::LogCapture capture;
    scenes.LoadScene("Login");
    Engine::SceneObject& root = world.CreateObject("root");
    Engine::SceneObject& child = world.CreateObject("child", &root);
    // The request on a child is refused with a warning and leaves the flag unset, so the next
    // single load destroys the child.
    child.MarkDontDestroyOnLoad();
    EXPECT_FALSE(child.IsDontDestroyOnLoad());
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "root objects"));
    Engine::Ref<Engine::SceneObject> childRef(child);
    scenes.LoadScene("Lobby");
    EXPECT_FALSE(childRef);
}

TEST_F(SceneManagerTest, LoadDuringFrameHappensAtItsEnd) {
    scenes.LoadScene("Login");
    struct Loader : Engine::Component {
        void OnUpdate() override {
            if (!asked) {
                asked = true;
                GetWorld().GetSceneManager().LoadScene("Lobby");
                // Read right after the request: still Login, since scenes are not swapped while
                // components are being updated.
                sceneDuringFrame = GetWorld().GetSceneManager().ActiveSceneName();
            }
        }
        bool asked = false;
        std::string sceneDuringFrame;
    };
    Engine::SceneObject& holder = world.CreateObject("loader");
    // The holder has to survive the switch, or loader would dangle when it is read after the
    // frame.
    holder.MarkDontDestroyOnLoad();
    auto& loader = holder.AddComponent<Loader>();
    driver.RunFrames(1);
    EXPECT_EQ(loader.sceneDuringFrame, "Login");
    EXPECT_EQ(scenes.ActiveSceneName(), "Lobby");
}

TEST_F(SceneManagerTest, UnknownSceneFailsWithAnError) {
    Engine::LogCapture capture;
    EXPECT_FALSE(scenes.LoadScene("Nowhere"));
    Engine::SceneLoadOperation op = scenes.LoadSceneAsync("Nowhere");
    EXPECT_TRUE(op.IsDone());
    EXPECT_FALSE(op.Succeeded());
    // One error from each of the two calls; the asynchronous one is finished as failed at once,
    // with no frame run.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 2);
}

Engine::Task<void> LoadAndNote(Engine::SceneManager& scenes, std::vector<std::string>& notes) {
    const bool loaded = co_await scenes.LoadSceneAsync("Run", Engine::LoadMode::Single, 100);
    notes.push_back(loaded ? "loaded " + scenes.ActiveSceneName() : "failed");
}

TEST_F(SceneManagerTest, AsyncLoadsRunByPriorityAndComplete) {
    scenes.LoadScene("Login");
    built.clear();
    std::vector<std::string> notes;
    // Asked for first but with priority 0, so the later request with 100 goes ahead of it.
    Engine::SceneLoadOperation low = scenes.LoadSceneAsync("Lobby", Engine::LoadMode::Additive, 0);
    bool lowDone = false;
    low.OnCompleted([&](bool ok) { lowDone = ok; });
    auto task = LoadAndNote(scenes, notes);
    EXPECT_FALSE(low.IsDone());
    EXPECT_TRUE(scenes.IsLoading());

    // One load completes in each of these frames: the first builds Run and resumes the coroutine,
    // the second builds Lobby. Until then low waits at a progress of 0.9.
    driver.RunFrames(1);
    EXPECT_EQ(built, std::vector<std::string>{"Run"});
    EXPECT_EQ(notes, std::vector<std::string>{"loaded Run"});
    EXPECT_FALSE(low.IsDone());
    EXPECT_FLOAT_EQ(low.Progress(), 0.9f);
    driver.RunFrames(1);
    EXPECT_TRUE(lowDone);
    EXPECT_EQ(built, (std::vector<std::string>{"Run", "Lobby"}));
    EXPECT_TRUE(task.IsDone());
}

TEST_F(SceneManagerTest, TimeSinceLevelLoadRestartsAtSingleLoads) {
    scenes.LoadScene("Login");
    driver.RunFrames(10);
    EXPECT_NEAR(world.GetTime().timeSinceLevelLoad, 1.0, 1e-6);
    // The single load sets the clock back to zero, so 3 frames of 0.1 s give 0.3; the additive
    // load below leaves it running, and one more frame gives 0.4.
    scenes.LoadScene("Lobby");
    driver.RunFrames(3);
    EXPECT_NEAR(world.GetTime().timeSinceLevelLoad, 0.3, 1e-6);
    scenes.LoadScene("Run", Engine::LoadMode::Additive);
    driver.RunFrames(1);
    EXPECT_NEAR(world.GetTime().timeSinceLevelLoad, 0.4, 1e-6);
}

}  // namespace
