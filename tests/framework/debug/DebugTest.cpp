// The console tags of the debug logger and the one-line debug components.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/LogCapture.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/debug/Debug.h"
#include "framework/debug/DebugObjects.h"

namespace Quarn::Main {
// A class of the game's kind, to see that the tag names it.
class MainManager {
public:
    // The message does not name the class; the tag has to come from the function that makes the
    // call, so the call must stay directly inside a member.
    static void Report() { Diagnostics::Debug::LogWarning("started"); }
};
class TagSample {
public:
    // The same from a const member called on an object, where the one above is static.
    void Report() const { Diagnostics::Debug::LogError("broken"); }
};
}  // namespace Quarn::Main

namespace Quarn::Diagnostics {
namespace {

// Belongs to no class, so its tag must read Unknown and must not take a namespace for a class.
void FreeFunctionReport() {
    Debug::Log("free");
}

TEST(DebugTest, MessagesAreTaggedWithTheCallingClassInItsColour) {
    Engine::LogCapture log;
    Main::MainManager::Report();
    Main::TagSample{}.Report();
    FreeFunctionReport();
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Warning, "<color=#FFFF00>[MainManager]</color> started"));
    // The expected colour is asked for, not written out, so this test checks the tag's form and
    // leaves the colour values to the colour test below.
    const std::string sample = Debug::GetClassColor("TagSample");
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "<color=" + sample + ">[TagSample]</color> broken"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "[Unknown]</color> free"));
}

TEST(DebugTest, TheClassIsReadFromTheSignatureTheCompilerWrites) {
    // The class is the qualifier right before the function's name. Scopes in return types and
    // parameters, such as Engine::Task<bool> or std::string, must not be picked up, and template
    // arguments are dropped. A free function's namespace is no class either:
    // Quarn::Main::FreeHelper gives Unknown.
    const struct {
        const char* signature;
        const char* className;
    } cases[] = {
        {"void Quarn::Main::MainManager::OnStart()", "MainManager"},
        {"static void Quarn::Game::GameManager::GoLobby(int, const std::string&)", "GameManager"},
        {"Engine::Task<bool> Quarn::Login::LoginStepLoadData::Execute(Engine::CancellationToken)",
         "LoginStepLoadData"},
        {"void Quarn::Framework::GlobalSingleton<T>::OnCreate() [with T = X]", "GlobalSingleton"},
        {"void Quarn::Main::FreeHelper()", "Unknown"},
        {"int main()", "Unknown"},
        {"garbage", "Unknown"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Debug::ClassNameOfFunction(c.signature), c.className) << c.signature;
    }
}

TEST(DebugTest, FixedColoursWinAndMadeColoursAreBrightenedOrKept) {
    EXPECT_EQ(Debug::GetClassColor("NetworkManager"), "#800080");
    EXPECT_EQ(Debug::GetClassColor("UIManager"), "#00FF00");
    // Colours with a brightness below 0.5 are scaled up to it, each channel being cut to a whole
    // number and capped at 255. For {20, 40, 200} the factor is 0.5 / 0.205, about 2.44: 20
    // becomes 48 (30), 40 becomes 97 (61) and 200 is capped (FF). Channels weigh differently: red
    // 100 alone has a brightness of only about 0.117.
    const struct {
        unsigned r, g, b;
        const char* color;
    } cases[] = {
        {0, 0, 0, "#000000"},        // no brightness to scale
        {255, 255, 255, "#FFFFFF"},  // bright already
        {60, 60, 60, "#7F7F7F"},     // brightness 0.235: scaled by 2.125, 127.5 truncated
        {100, 0, 0, "#FF0000"},      // scaled by 4.26 and capped
        {20, 40, 200, "#3061FF"},    // brightness 0.205: blue capped at 255
        {200, 180, 40, "#C8B428"},   // bright enough: unchanged
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Debug::ColorFromChannels(c.r, c.g, c.b), c.color)
            << c.r << "," << c.g << "," << c.b;
    }
    // Only repeatability is required: the same name gives the same colour on each call, whatever
    // that colour is.
    EXPECT_EQ(Debug::GenerateColorFromClassName("Anything"),
              Debug::GenerateColorFromClassName("Anything"));
}

TEST(DebugTest, TheHierarchyIsThePathFromTheRoot) {
    Engine::World world;
    Engine::SceneObject& root = world.CreateObject("Canvas");
    Engine::SceneObject& panel = world.CreateObject("Panel", &root);
    Engine::SceneObject& label = world.CreateObject("Label", &panel);
    EXPECT_EQ(Debug::GetHierarchy(label), "Canvas/Panel/Label");
    // An object without a parent is its own path, with no leading slash.
    EXPECT_EQ(Debug::GetHierarchy(root), "Canvas");
}

TEST(DebugTest, DebugObjectsGoAwayAndPersistentOnesStayAcrossLoads) {
    Engine::World world;
    // The set-up callbacks are empty, so the loads add no objects and those below are the only
    // ones to follow.
    world.GetSceneManager().RegisterScene("A", [](Engine::Scene&) {});
    world.GetSceneManager().RegisterScene("B", [](Engine::Scene&) {});
    world.GetSceneManager().LoadScene("A");
    Engine::SceneObject& debugOnly = world.CreateObject("DebugOnly");
    debugOnly.AddComponent<Framework::DebugObject>();
    Engine::SceneObject& idle = world.CreateObject("Idle");
    idle.AddComponent<Framework::IdleWatcher>();
    Engine::SceneObject& kept = world.CreateObject("Kept");
    kept.AddComponent<Framework::DontDestroyOnLoadObject>();
    // The references above must not be used once a frame has removed their objects; a Ref turns
    // false instead and can still be tested.
    Engine::Ref<Engine::SceneObject> debugRef(&debugOnly);
    Engine::Ref<Engine::SceneObject> idleRef(&idle);
    Engine::Ref<Engine::SceneObject> keptRef(&kept);
    // Adding the component marks its object destroyed at once, but the object can still be asked
    // until the next step removes it.
    EXPECT_TRUE(debugOnly.IsDestroyed());
    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(debugRef);
    EXPECT_FALSE(idleRef);

    // The second load would take away ordinary objects of scene A; the frame after it lets pending
    // removals happen before the check.
    world.GetSceneManager().LoadScene("B");
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(keptRef);
}

}  // namespace
}  // namespace Quarn::Diagnostics
