// Children and roots keep their order through any mix of moves, reorderings and destructions,
// however the list is read in between (positions, walks, searches).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "tests/engine/core/Recorder.h"

namespace {

using EngineTest::Recorder;
using Journal = std::vector<std::string>;
using Objects = std::vector<Engine::SceneObject*>;

// Carried by the leaves only, so a search for it must return leaves and no holders.
struct Tagged : Engine::Component {};

// What the hierarchy should look like: the roots and the children of each holder, in order.
class Mirror {
public:
    Objects roots;
    std::vector<Objects> children;  // by holder index

    // A null parent stands for the roots. Any other parent must be in holders, as a miss would
    // index past the end of children. The returned reference stays valid only while no holder is
    // added, since growing children may move its lists.
    Objects& ListOf(Engine::SceneObject* parent, const Objects& holders) {
        if (parent == nullptr) {
            return roots;
        }
        const auto at = std::find(holders.begin(), holders.end(), parent);
        return children[static_cast<size_t>(at - holders.begin())];
    }
    // The object must be in the list: erasing the end iterator that a failed find gives is
    // undefined.
    static void Erase(Objects& list, Engine::SceneObject* object) {
        list.erase(std::find(list.begin(), list.end(), object));
    }
    // Depth first, as searches walk: each root, then the children of a holder.
    Objects Preorder(const Objects& holders) const {
        // One level below the roots is enough, because leaves never get children. A leaf moved to
        // the root is not found in holders and stands alone.
        Objects out;
        for (Engine::SceneObject* root : roots) {
            out.push_back(root);
            const auto at = std::find(holders.begin(), holders.end(), root);
            if (at != holders.end()) {
                const Objects& kids = children[static_cast<size_t>(at - holders.begin())];
                out.insert(out.end(), kids.begin(), kids.end());
            }
        }
        return out;
    }
};

// Compares the list with the model, then asks each object for the same order through SiblingIndex
// and, below a parent, GetChild. The ASSERT macros leave only this function, so callers need
// ASSERT_NO_FATAL_FAILURE to stop too.
void ExpectSameOrder(const Objects& actual, const Objects& expected, Engine::SceneObject* parent,
                     size_t count) {
    ASSERT_EQ(actual, expected);
    ASSERT_EQ(count, expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(expected[i]->SiblingIndex(), static_cast<int>(i));
        if (parent != nullptr) {
            ASSERT_EQ(parent->GetChild(i), expected[i]);
        }
    }
    // One past the last child gives null, so no stale entry may show behind the live ones.
    if (parent != nullptr) {
        ASSERT_EQ(parent->GetChild(expected.size()), nullptr);
    }
}

struct ChurnCase {
    const char* name;
    int checkEvery;  // how often the order is read: each read squeezes the holes out
    int leaves;
    int steps;
};

class SiblingOrderChurn : public ::testing::TestWithParam<ChurnCase> {};

TEST_P(SiblingOrderChurn, OrderMatchesAModelAfterManyMoves) {
    const ChurnCase& param = GetParam();
    Engine::World world;
    Engine::HeadlessDriver driver{world, 1.0f / 60.0f};
    // The first two cases have 40 leaves and so share the seed 47: they make the same moves and
    // differ only in how often the order is read.
    Engine::Random random{7 + static_cast<uint64_t>(param.leaves)};
    Mirror mirror;
    Objects holders;
    for (int i = 0; i < 3; ++i) {
        holders.push_back(&world.CreateObject("holder" + std::to_string(i)));
        mirror.roots.push_back(holders.back());
        mirror.children.emplace_back();
    }
    Objects leaves;
    for (int i = 0; i < param.leaves; ++i) {
        Engine::SceneObject* parent = holders[static_cast<size_t>(i % 3)];
        leaves.push_back(&world.CreateObject("leaf" + std::to_string(i), parent));
        leaves.back()->AddComponent<Tagged>();
        mirror.ListOf(parent, holders).push_back(leaves.back());
    }
    Engine::Scene& scene = holders.front()->GetScene();

    const auto check = [&] {
        ExpectSameOrder(scene.RootObjects(), mirror.roots, nullptr, scene.RootCount());
        for (size_t h = 0; h < holders.size(); ++h) {
            ExpectSameOrder(holders[h]->Children(), mirror.children[h], holders[h],
                            holders[h]->ChildCount());
        }
        std::vector<Tagged*> found;
        scene.CollectActive(found);
        Objects foundOwners;
        for (Tagged* tagged : found) {
            foundOwners.push_back(&tagged->GetSceneObject());
        }
        // The search has to meet the tagged leaves in preorder; holders carry no Tagged, so they
        // are taken out of the model's walk before comparing.
        Objects expected = mirror.Preorder(holders);
        std::erase_if(expected, [&](Engine::SceneObject* object) {
            return std::find(holders.begin(), holders.end(), object) != holders.end();
        });
        ASSERT_EQ(foundOwners, expected);
    };

    // About one step in twenty destroys a leaf, so a long run could use them all up; the loop then
    // ends early.
    for (int step = 0; step < param.steps && !leaves.empty(); ++step) {
        const auto pick = static_cast<size_t>(random.Range(0, static_cast<int>(leaves.size())));
        Engine::SceneObject* leaf = leaves[pick];
        // The upper bound is exclusive: 0 to 11 change the parent, 12 to 18 set the sibling index
        // and 19 destroys.
        const int action = random.Range(0, 20);
        Objects& from = mirror.ListOf(leaf->Parent(), holders);
        if (action < 12) {
            const int to = random.Range(-1, 3);  // -1: to the root
            Engine::SceneObject* parent = to < 0 ? nullptr : holders[static_cast<size_t>(to)];
            // Setting the parent a leaf already has must not move it to the end, so the model
            // stays as it is.
            if (parent != leaf->Parent()) {
                Mirror::Erase(from, leaf);
                mirror.ListOf(parent, holders).push_back(leaf);
            }
            leaf->SetParent(parent, action % 2 == 0);
        } else if (action < 19) {
            const int size = static_cast<int>(from.size());
            // Reaches past both ends. With 5 siblings index runs from -2 to 6; once the leaf is
            // erased 4 remain, and clamping to 0..4 turns -2 into the front and 6 into the end.
            const int index = random.Range(-2, size + 2);
            Mirror::Erase(from, leaf);
            from.insert(from.begin() + std::clamp(index, 0, size - 1), leaf);
            leaf->SetSiblingIndex(index);
        } else {
            Mirror::Erase(from, leaf);
            leaves.erase(leaves.begin() + static_cast<std::ptrdiff_t>(pick));
            leaf->Destroy();
            // Destruction is deferred, so a frame is run at once to complete it before the next
            // check reads the order.
            driver.RunFrames(1);
        }
        if (step % param.checkEvery == 0) {
            ASSERT_NO_FATAL_FAILURE(check()) << "after step " << step;
        }
    }
    ASSERT_NO_FATAL_FAILURE(check());
}

INSTANTIATE_TEST_SUITE_P(Churn, SiblingOrderChurn,
                         ::testing::Values(ChurnCase{"ReadEveryStep", 1, 40, 600},
                                           ChurnCase{"ReadNowAndThen", 7, 40, 600},
                                           ChurnCase{"ManyHolesBetweenReads", 97, 120, 900}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SiblingOrderTest, ManyRootsParkedAndTakenBackKeepTheirOrder) {
    // A pool's pattern: objects leave the roots for a hidden holder and come back at the end.
    Engine::World world;
    Engine::SceneObject& parked = world.CreateObject("parked");
    Objects expected{&parked};
    for (int i = 0; i < 50; ++i) {
        expected.push_back(&world.CreateObject("r" + std::to_string(i)));
    }
    Objects moved;
    // r0 sits at index 1 behind parked, so the odd positions are r0, r2 up to r48: 25 objects
    // leave and 25 stay beside parked.
    for (size_t i = 1; i < expected.size(); i += 2) {
        expected[i]->SetParent(&parked, false);
        moved.push_back(expected[i]);
    }
    std::erase_if(expected,
                  [&](Engine::SceneObject* object) { return object->Parent() == &parked; });
    EXPECT_EQ(parked.Children(), moved);
    for (Engine::SceneObject* object : moved) {
        // Each return appends at the end, giving parked, r1, r3 to r49, then r0, r2 to r48; the
        // last of the 51 roots has index 50.
        object->SetParent(nullptr, false);
        expected.push_back(object);
    }
    EXPECT_EQ(parked.ChildCount(), 0u);
    EXPECT_EQ(parked.GetScene().RootObjects(), expected);
    EXPECT_EQ(expected.back()->SiblingIndex(), static_cast<int>(expected.size()) - 1);
    EXPECT_EQ(parked.GetScene().FindObject("r0"), moved.front());
}

TEST(SiblingOrderTest, KeptObjectLeavesItsSceneRootsInOrder) {
    Engine::World world;
    Engine::SceneObject& a = world.CreateObject("a");
    Engine::SceneObject& kept = world.CreateObject("kept");
    Engine::SceneObject& b = world.CreateObject("b");
    Engine::Scene& scene = a.GetScene();
    // Marking takes the object out of this scene's roots, so b closes up from index 2 to 1, while
    // kept gets index 0 in the list it joins.
    kept.MarkDontDestroyOnLoad();
    EXPECT_EQ(scene.RootObjects(), (Objects{&a, &b}));
    EXPECT_EQ(b.SiblingIndex(), 1);
    EXPECT_TRUE(kept.IsDontDestroyOnLoad());
    EXPECT_EQ(kept.SiblingIndex(), 0);
}

// Switching a subtree on or off reaches exactly the objects whose own flags let it through,
// in the documented order, also when a hook switches another subtree meanwhile.
class Switcher : public Engine::Component {
public:
    Switcher(Journal& journal, Engine::SceneObject* other) : journal_(journal), other_(other) {}
    // Writes its own entry before switching the other object, so whatever that sets off appears
    // right behind it in the journal, inside the outer walk.
    void OnDisable() override {
        journal_.push_back(GetSceneObject().Name() + ":disable");
        if (Engine::SceneObject* other = other_.Get()) {
            other->SetActive(false);
        }
    }
    void OnEnable() override {
        journal_.push_back(GetSceneObject().Name() + ":enable");
        if (Engine::SceneObject* other = other_.Get()) {
            other->SetActive(true);
        }
    }

private:
    Journal& journal_;
    // A Ref, so a hook that runs after the other object is gone gets null and skips it.
    Engine::Ref<Engine::SceneObject> other_;
};

TEST(ActivityTest, SwitchingSkipsSubtreesThatAreOffThemselves) {
    Journal journal;
    Engine::World world;
    Engine::SceneObject& top = world.CreateObject("top");
    Engine::SceneObject& on = world.CreateObject("on", &top);
    Engine::SceneObject& off = world.CreateObject("off", &top);
    Engine::SceneObject& under = world.CreateObject("under", &off);
    Engine::SceneObject& deep = world.CreateObject("deep", &on);
    for (Engine::SceneObject* object : Objects{&top, &on, &off, &under, &deep}) {
        object->AddComponent<Recorder>(journal);
    }
    // Only off loses its own flag; under is off through its parent, which is why its ActiveSelf
    // stays true throughout.
    off.SetActive(false);
    journal.clear();

    top.SetActive(false);
    // Children are told before their parent when switching off and after it when switching on. The
    // objects off and under are missing, as they were off already.
    EXPECT_EQ(journal, (Journal{"deep:disable", "on:disable", "top:disable"}));
    EXPECT_FALSE(deep.ActiveInHierarchy());
    EXPECT_FALSE(under.ActiveInHierarchy());
    journal.clear();

    top.SetActive(true);
    EXPECT_EQ(journal, (Journal{"top:enable", "on:enable", "deep:enable"}));
    EXPECT_FALSE(off.ActiveInHierarchy());
    EXPECT_FALSE(under.ActiveInHierarchy());
    EXPECT_TRUE(under.ActiveSelf());
    journal.clear();

    off.SetActive(true);
    EXPECT_EQ(journal, (Journal{"off:enable", "under:enable"}));
}

TEST(ActivityTest, HookThatSwitchesAnotherSubtreeDoesNotDisturbTheFirst) {
    Journal journal;
    Engine::World world;
    Engine::SceneObject& other = world.CreateObject("other");
    world.CreateObject("otherChild", &other).AddComponent<Recorder>(journal);
    Engine::SceneObject& first = world.CreateObject("first");
    Engine::SceneObject& child = world.CreateObject("child", &first);
    child.AddComponent<Switcher>(journal, &other);
    world.CreateObject("sibling", &first).AddComponent<Recorder>(journal);
    first.AddComponent<Recorder>(journal);
    journal.clear();

    first.SetActive(false);
    // otherChild comes between child and sibling: the nested switch runs to its end inside the
    // hook, and then the outer walk goes on with the next sibling.
    EXPECT_EQ(journal,
              (Journal{"child:disable", "otherChild:disable", "sibling:disable", "first:disable"}));
    journal.clear();
    first.SetActive(true);
    EXPECT_EQ(journal,
              (Journal{"first:enable", "child:enable", "otherChild:enable", "sibling:enable"}));
    EXPECT_TRUE(other.ActiveInHierarchy());
}

}  // namespace
