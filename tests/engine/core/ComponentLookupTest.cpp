// Component lookups remember their answer per component type: these cases ask the same types
// again and again, in different orders and from interfaces that sit at an offset inside the
// component, and expect exactly what a fresh dynamic_cast gives each time.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/TypeCastCache.h"
#include "engine/core/World.h"

namespace {

// Interfaces that are not components, mixed in before and after the Component base so that
// their part of the object starts away from the Component part.
struct IHittable {
    virtual ~IHittable() = default;
    virtual int Hits() const = 0;
    int padding[3] = {1, 2, 3};
};
struct IGlowing {
    virtual ~IGlowing() = default;
    double glow = 0.5;
};

struct Plain : Engine::Component {};
struct HittableFirst : IHittable, Engine::Component {
    int Hits() const override { return 1; }
};
struct HittableLast : Engine::Component, IGlowing, IHittable {
    int Hits() const override { return 2; }
};
struct HittableDerived : HittableLast {
    int Hits() const override { return 3; }
};
struct Glowing : Engine::Component, IGlowing {};

template <class T>
std::vector<T*> ByCast(const Engine::SceneObject& object) {
    std::vector<T*> out;
    for (Engine::Component* c : object.AllComponents()) {
        if (T* found = dynamic_cast<T*>(c)) {
            out.push_back(found);
        }
    }
    return out;
}

template <class T>
void ExpectSameAsCast(const Engine::SceneObject& object, const std::string& what) {
    const std::vector<T*> expected = ByCast<T>(object);
    EXPECT_EQ(object.GetComponents<T>(), expected) << what;
    EXPECT_EQ(object.GetComponent<T>(), expected.empty() ? nullptr : expected.front()) << what;
}

struct Layout {
    const char* name;
    void (*build)(Engine::SceneObject&);
};

const Layout kLayouts[] = {
    {"empty", [](Engine::SceneObject&) {}},
    {"plain only", [](Engine::SceneObject& o) { o.AddComponent<Plain>(); }},
    {"interface first",
     [](Engine::SceneObject& o) {
         o.AddComponent<Plain>();
         o.AddComponent<HittableFirst>();
     }},
    {"interface last, then derived",
     [](Engine::SceneObject& o) {
         o.AddComponent<HittableLast>();
         o.AddComponent<HittableDerived>();
     }},
    {"derived before its base",
     [](Engine::SceneObject& o) {
         o.AddComponent<Glowing>();
         o.AddComponent<HittableDerived>();
         o.AddComponent<HittableLast>();
         o.AddComponent<HittableFirst>();
     }},
};

TEST(ComponentLookupTest, FindsWhatDynamicCastFindsForEveryLayoutAskedRepeatedly) {
    Engine::World world;
    std::vector<Engine::SceneObject*> objects;
    for (const Layout& layout : kLayouts) {
        Engine::SceneObject& object = world.CreateObject(layout.name);
        layout.build(object);
        objects.push_back(&object);
    }
    // Several rounds in both orders: later rounds answer from what earlier ones learnt.
    for (int round = 0; round < 3; ++round) {
        for (size_t k = 0; k < objects.size(); ++k) {
            const Engine::SceneObject& object =
                *objects[round % 2 == 0 ? k : objects.size() - 1 - k];
            const std::string what = object.Name() + ", round " + std::to_string(round);
            ExpectSameAsCast<IHittable>(object, what);
            ExpectSameAsCast<IGlowing>(object, what);
            ExpectSameAsCast<HittableLast>(object, what);
            ExpectSameAsCast<HittableDerived>(object, what);
            ExpectSameAsCast<Plain>(object, what);
            ExpectSameAsCast<Engine::Component>(object, what);
        }
    }
}

TEST(ComponentLookupTest, InterfacesFoundAtAnOffsetAreTheRightObjects) {
    Engine::World world;
    Engine::SceneObject& object = world.CreateObject("mixed");
    object.AddComponent<Glowing>();
    auto& first = object.AddComponent<HittableFirst>();
    auto& last = object.AddComponent<HittableLast>();
    auto& derived = object.AddComponent<HittableDerived>();
    for (int round = 0; round < 2; ++round) {
        const std::vector<IHittable*> hittable = object.GetComponents<IHittable>();
        ASSERT_EQ(hittable.size(), 3u);
        EXPECT_EQ(hittable[0]->Hits(), 1);
        EXPECT_EQ(hittable[1]->Hits(), 2);
        EXPECT_EQ(hittable[2]->Hits(), 3);
        EXPECT_EQ(hittable[0], static_cast<IHittable*>(&first));
        EXPECT_EQ(hittable[1], static_cast<IHittable*>(&last));
        EXPECT_EQ(hittable[2], static_cast<IHittable*>(&derived));
        EXPECT_EQ(hittable[1]->padding[2], 3);
        EXPECT_EQ(object.GetComponentInChildren<IGlowing>()->glow, 0.5);
    }
}

// Many component types asked for one target, so that what is remembered must grow.
template <int N>
struct Numbered : Engine::Component, IHittable {
    int Hits() const override { return N; }
};

template <int... N>
void AddNumbered(Engine::SceneObject& object, std::integer_sequence<int, N...>) {
    (object.AddComponent<Numbered<N>>(), ...);
}

TEST(ComponentLookupTest, ManyTypesEachFindTheirOwnPart) {
    Engine::World world;
    Engine::SceneObject& object = world.CreateObject("many");
    object.AddComponent<Plain>();
    AddNumbered(object, std::make_integer_sequence<int, 40>{});
    for (int round = 0; round < 2; ++round) {
        const std::vector<IHittable*> hittable = object.GetComponents<IHittable>();
        ASSERT_EQ(hittable.size(), 40u);
        for (int i = 0; i < 40; ++i) {
            EXPECT_EQ(hittable[i]->Hits(), i) << "round " << round;
        }
        EXPECT_EQ(object.GetComponent<Numbered<39>>()->Hits(), 39);
        EXPECT_EQ(object.GetComponent<Glowing>(), nullptr);
    }
}

template <int... N>
void InsertNumbered(Engine::detail::TypeCastCache& cache, std::integer_sequence<int, N...>) {
    (cache.Insert({&typeid(Numbered<N>), N, N % 3 != 0}), ...);
}

template <int... N>
bool AllRemembered(const Engine::detail::TypeCastCache& cache, std::integer_sequence<int, N...>) {
    auto remembered = [&cache](const std::type_info& type, int n) {
        const Engine::detail::TypeCastCache::Answer* answer = cache.Find(&type);
        return answer != nullptr && answer->offset == n && answer->succeeds == (n % 3 != 0);
    };
    return (remembered(typeid(Numbered<N>), N) && ...);
}

// A cast target asked about every component type of the game meets far more types than fit
// the first table: every one of them must be answered from memory, not only the first few.
TEST(ComponentLookupTest, TheCacheRemembersEveryTypeItIsTold) {
    Engine::detail::TypeCastCache cache;
    constexpr auto kTypes = std::make_integer_sequence<int, 300>{};
    InsertNumbered(cache, kTypes);
    EXPECT_EQ(cache.Size(), 300u);
    EXPECT_TRUE(AllRemembered(cache, kTypes));
    EXPECT_EQ(cache.Find(&typeid(Plain)), nullptr);
    cache.Release();
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_EQ(cache.Find(&typeid(Numbered<7>)), nullptr);
}

// A lookup reads the answer kept under its component type's number. Over more types than the
// first array holds, asked in both orders, on this thread and on another that keeps its own,
// every answer is the one dynamic_cast gives.
TEST(ComponentLookupTest, AnswersKeptByTypeNumberAreWhatDynamicCastGives) {
    const auto askEverything = [] {
        Engine::World world;
        Engine::SceneObject& object = world.CreateObject("numbered");
        object.AddComponent<HittableFirst>();
        AddNumbered(object, std::make_integer_sequence<int, 150>{});
        object.AddComponent<Glowing>();
        object.AddComponent<HittableDerived>();
        object.AddComponent<Plain>();
        object.AddComponent<HittableLast>();
        for (int round = 0; round < 3; ++round) {
            const std::string what = "round " + std::to_string(round);
            ExpectSameAsCast<IHittable>(object, what);
            ExpectSameAsCast<IGlowing>(object, what);
            ExpectSameAsCast<HittableLast>(object, what);
            ExpectSameAsCast<HittableFirst>(object, what);
            ExpectSameAsCast<Plain>(object, what);
            ExpectSameAsCast<Numbered<0>>(object, what);
            ExpectSameAsCast<Numbered<149>>(object, what);
        }
        const std::vector<IHittable*> hittable = object.GetComponents<IHittable>();
        ASSERT_EQ(hittable.size(), 153u);
        EXPECT_EQ(hittable[0]->Hits(), 1);
        for (int i = 0; i < 150; ++i) {
            EXPECT_EQ(hittable[static_cast<size_t>(i) + 1]->Hits(), i);
        }
        EXPECT_EQ(hittable[151]->Hits(), 3);
        EXPECT_EQ(hittable[152]->Hits(), 2);
    };
    askEverything();
    std::thread other(askEverything);
    other.join();
}

// What is kept by number comes back as it was kept, through the array's growth; what cannot
// be kept (no number, an offset out of reach) is not.
TEST(ComponentLookupTest, AnswersKeptByNumberComeBackAsTheyWereKept) {
    using Cache = Engine::detail::TypeCastCache;
    struct Case {
        uint32_t number;
        std::ptrdiff_t offset;
        bool succeeds;
    };
    const Case kCases[] = {{0, 0, true},         {1, -24, true},    {2, 40, true},
                           {3, 0, false},        {63, 8, true},     {64, -8, true},
                           {200, 1 << 20, true}, {5000, 16, false}, {5001, -(1 << 20), true}};
    Cache cache;
    for (const Case& c : kCases) {
        cache.KeepNumbered(c.number, {&typeid(Plain), c.offset, c.succeeds});
    }
    for (const Case& c : kCases) {
        const int32_t kept = cache.Numbered(c.number);
        ASSERT_NE(kept, 0) << c.number;
        EXPECT_EQ(Cache::KeptSucceeds(kept), c.succeeds) << c.number;
        if (c.succeeds) {
            EXPECT_EQ(Cache::KeptOffset(kept), c.offset) << c.number;
        }
    }
    EXPECT_EQ(cache.Numbered(4), 0);
    EXPECT_EQ(cache.Numbered(4999), 0);
    EXPECT_EQ(cache.Numbered(100000), 0);
    cache.KeepNumbered(Cache::kUnnumbered, {&typeid(Plain), 8, true});
    EXPECT_EQ(cache.Numbered(Cache::kUnnumbered), 0);
    cache.KeepNumbered(7, {&typeid(Plain), std::ptrdiff_t{1} << 40, true});
    EXPECT_EQ(cache.Numbered(7), 0);
    EXPECT_EQ(cache.Size(), 0u);  // the table by type_info is apart
    cache.Release();
    EXPECT_EQ(cache.Numbered(0), 0);
    EXPECT_EQ(cache.Numbered(5000), 0);
}

}  // namespace
