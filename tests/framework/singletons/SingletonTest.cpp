// Tests of the three singleton bases: registration, duplicates, search, creation and survival.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "framework/events/Dispatcher.h"
#include "framework/singletons/GlobalSingleton.h"
#include "framework/singletons/InSceneSingleton.h"

namespace Quarn::Framework {
namespace {

// Checks the life of a singleton inside a real world, from registration or search to destruction,
// for a global kind that creates itself on demand and a scene kind that does not. The fixture
// gives each test a fresh world and a scope that ties the static Instance() calls to it. Tests
// place managers in scenes or on loose objects, load scenes or switch objects active, then compare
// Instance() and IsExist() with what those objects hold. A duplicate is marked destroyed at once
// but leaves at the end of the frame, so a test must call Frame() before it expects the reference
// to be empty.
class TestGlobalManager : public GlobalSingleton<TestGlobalManager> {};
class TestSceneManager : public InSceneSingleton<TestSceneManager> {};

// Asks for the scene manager from its own creation hook.
class EarlyCaller : public Engine::Component {
public:
    void OnCreate() override { seen = TestSceneManager::Instance(); }
    TestSceneManager* seen = nullptr;
};

class SingletonTest : public ::testing::Test {
protected:
    void Frame() { world.Step(1.0f / 60.0f); }
    Engine::SceneManager& Scenes() { return world.GetSceneManager(); }

    // Members are built in this order and destroyed in reverse, so the scope is made from a
    // finished world and is gone before that world is torn down.
    Engine::World world;
    SingletonWorld::Scope scope{world};
};

TEST_F(SingletonTest, FirstInstanceKeepsTheSlotAndADuplicateObjectIsDestroyedWhole) {
    Engine::Ref<Engine::SceneObject> first, second;
    Scenes().RegisterScene("Run", [&](Engine::Scene& scene) {
        auto& a = scene.CreateObject("First");
        a.AddComponent<TestSceneManager>();
        first = &a;
        auto& b = scene.CreateObject("Second");
        b.AddComponent<TestSceneManager>();
        b.AddComponent<EarlyCaller>();
        second = &b;
    });
    ASSERT_TRUE(Scenes().LoadScene("Run"));

    EXPECT_EQ(TestSceneManager::Instance(), first->GetComponent<TestSceneManager>());
    // The reference still resolves here although the object is already marked destroyed; it turns
    // false only after the frame below has run.
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->IsDestroyed());
    Frame();
    EXPECT_FALSE(second) << "the duplicate's whole object goes at the end of the frame";
    EXPECT_TRUE(first);
}

TEST_F(SingletonTest, InstanceAskedBeforeTheManagersOwnHookFindsAndKeepsIt) {
    Engine::Ref<Engine::SceneObject> holder;
    Scenes().RegisterScene("Run", [&](Engine::Scene& scene) {
        auto& root = scene.CreateObject("Root");
        // The inactive root holds back the creation hooks of its children, so both components are
        // in place before either hook runs. Caller is added ahead of Manager so that its hook asks
        // first.
        root.SetActive(false);
        scene.CreateObject("Caller", &root).AddComponent<EarlyCaller>();
        scene.CreateObject("Manager", &root).AddComponent<TestSceneManager>();
        holder = &root;
    });
    ASSERT_TRUE(Scenes().LoadScene("Run"));
    holder->SetActive(true);

    auto* caller = holder->GetComponentInChildren<EarlyCaller>();
    auto* manager = holder->GetComponentInChildren<TestSceneManager>();
    ASSERT_NE(manager, nullptr);
    // The early search must return this very component, and the manager's own hook must then
    // accept itself in the slot instead of destroying its object as a duplicate.
    EXPECT_EQ(caller->seen, manager);
    EXPECT_FALSE(manager->GetSceneObject().IsDestroyed());
    EXPECT_EQ(TestSceneManager::Instance(), manager);
}

TEST_F(SingletonTest, InactiveManagerIsNotFoundAndDestroysItselfWhenActivatedLater) {
    auto& hidden = world.CreateObject("Hidden");
    hidden.SetActive(false);
    hidden.AddComponent<TestGlobalManager>();
    Engine::Ref<Engine::SceneObject> hiddenRef = &hidden;

    TestGlobalManager* created = TestGlobalManager::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_NE(&created->GetSceneObject(), &hidden);
    EXPECT_EQ(created->GetSceneObject().Name(), "TestGlobalManager");

    // Activation runs the hidden manager's hook, which now finds the slot held by the created one
    // and gives way to it.
    hidden.SetActive(true);
    EXPECT_TRUE(hidden.IsDestroyed());
    Frame();
    EXPECT_FALSE(hiddenRef);
    EXPECT_EQ(TestGlobalManager::Instance(), created);
}

TEST_F(SingletonTest, InSceneManagerIsNeverCreatedAndDiesWithItsScene) {
    EXPECT_EQ(TestSceneManager::Instance(), nullptr);
    EXPECT_FALSE(TestSceneManager::IsExist());

    Scenes().RegisterScene("Run", [](Engine::Scene& scene) {
        scene.CreateObject("GameManager").AddComponent<TestSceneManager>();
    });
    Scenes().RegisterScene("Lobby", [](Engine::Scene&) {});
    ASSERT_TRUE(Scenes().LoadScene("Run"));
    EXPECT_TRUE(TestSceneManager::IsExist());
    // No frame is stepped after this load, so the old scene's manager must be out of the slot by
    // the time LoadScene returns.
    ASSERT_TRUE(Scenes().LoadScene("Lobby"));
    EXPECT_FALSE(TestSceneManager::IsExist());
    EXPECT_EQ(TestSceneManager::Instance(), nullptr);
}

TEST_F(SingletonTest, RootGlobalSurvivesLoadsButANestedOneDiesWithItsParent) {
    Scenes().RegisterScene("Init", [](Engine::Scene& scene) {
        auto& parent = scene.CreateObject("Managers");
        scene.CreateObject("Nested", &parent).AddComponent<TestGlobalManager>();
    });
    Scenes().RegisterScene("Login", [](Engine::Scene&) {});
    ASSERT_TRUE(Scenes().LoadScene("Init"));
    TestGlobalManager* nested = TestGlobalManager::Instance();
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->GetSceneObject().Name(), "Nested");
    EXPECT_FALSE(nested->GetSceneObject().IsDontDestroyOnLoad());

    // The nested pointer is not read after this load, because its object goes with the Init scene.
    ASSERT_TRUE(Scenes().LoadScene("Login"));
    EXPECT_FALSE(TestGlobalManager::IsExist());

    TestGlobalManager* replacement = TestGlobalManager::Instance();
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(replacement->GetSceneObject().Parent(), nullptr);
    EXPECT_TRUE(replacement->GetSceneObject().IsDontDestroyOnLoad());
    // Init builds another nested manager, which meets a slot that is already taken and must not
    // replace its holder.
    ASSERT_TRUE(Scenes().LoadScene("Init"));
    EXPECT_EQ(TestGlobalManager::Instance(), replacement) << "the root one survives the load";
    Frame();
}

TEST_F(SingletonTest, CreatedManagerIsNamedAfterItsClassWithoutNamespace) {
    EXPECT_FALSE(Event::Dispatcher::IsExist()) << "asking IsExist creates nothing";
    Event::Dispatcher* bus = Event::Dispatcher::Instance();
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus->GetSceneObject().Name(), "Dispatcher");
    EXPECT_TRUE(Event::Dispatcher::IsExist());
    EXPECT_EQ(Event::Dispatcher::Instance(), bus);
}

TEST(SingletonWithoutWorldTest, GlobalInstanceRefusesToCreateWithoutAWorld) {
    // This test has no fixture and so no scope; clearing the world explicitly keeps it independent
    // of whatever ran before.
    SingletonWorld::Set(nullptr);
    EXPECT_EQ(TestSceneManager::Instance(), nullptr);
    EXPECT_THROW(TestGlobalManager::Instance(), std::logic_error);
}

}  // namespace
}  // namespace Quarn::Framework
