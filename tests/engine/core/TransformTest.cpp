// World placements are remembered between reads and marked stale down the subtree on every
// change. These tests hold each read against a computation from scratch over the local values
// (the arithmetic world values had before they were remembered), bit for bit, under every way
// of changing an object or anything above it, with reads in between that leave some values
// remembered and others stale.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace {

using Engine::SceneObject;
using Engine::Transform;

// --- the placement from scratch ------------------------------------------------------------

glm::vec3 FreshPoint(const SceneObject& object, const glm::vec3& local) {
    // The point is scaled, turned and offset by the object's own values, then handed to the
    // parent, so the object's step comes first and the root's last. An unturned object at {1, 2,
    // 3} scaled by {2, 1, 1} sends {1.5, 0, -2} to {3, 0, -2} and then to {4, 2, 1}. The order of
    // operations is part of the contract: the same formula grouped differently may round
    // differently, and the comparisons are of bits.
    const Transform& t = object.GetTransform();
    const glm::vec3 inParent = t.LocalPosition() + t.LocalRotation() * (t.LocalScale() * local);
    return object.Parent() != nullptr ? FreshPoint(*object.Parent(), inParent) : inParent;
}

// Undoes FreshPoint in the opposite order. The recursion runs first, so the root's placement comes
// off before its child's, and at each level the offset goes first, then the turn, then the scale.
glm::vec3 FreshInversePoint(const SceneObject& object, const glm::vec3& world) {
    const Transform& t = object.GetTransform();
    const glm::vec3 inParent =
        object.Parent() != nullptr ? FreshInversePoint(*object.Parent(), world) : world;
    const glm::vec3 unrotated = glm::inverse(t.LocalRotation()) * (inParent - t.LocalPosition());
    glm::vec3 result;
    for (int i = 0; i < 3; ++i) {
        // A flattened axis has no inverse, so it yields plain zero rather than an infinity or NaN.
        // With a scale of {1, 0, 1}, y comes back as 0 whatever the point was. A scale of negative
        // zero compares equal to zero and takes the same branch.
        result[i] = t.LocalScale()[i] != 0.0f ? unrotated[i] / t.LocalScale()[i] : 0.0f;
    }
    return result;
}

// An object's position is a point in its parent's space, so the walk starts at the parent. The
// object's own rotation and scale have no part in it, and a root's local position is its world
// position.
glm::vec3 FreshPosition(const SceneObject& object) {
    const glm::vec3& local = object.GetTransform().LocalPosition();
    return object.Parent() != nullptr ? FreshPoint(*object.Parent(), local) : local;
}

// The product groups from the root down: for root, a and b it is (root * a) * b. Quaternion
// products don't commute, and in floats they aren't exactly associative either, so swapping or
// regrouping the factors would change the bits.
glm::quat FreshRotation(const SceneObject& object) {
    const glm::quat& local = object.GetTransform().LocalRotation();
    return object.Parent() != nullptr ? FreshRotation(*object.Parent()) * local : local;
}

// Multiplies the scales component by component and ignores rotation. In the tree below, top's {2,
// 1.5, 0.5} and middle's {1, -1, 1.25} give middle {2, -1.5, 0.625}.
glm::vec3 FreshScale(const SceneObject& object) {
    const glm::vec3& local = object.GetTransform().LocalScale();
    return object.Parent() != nullptr ? FreshScale(*object.Parent()) * local : local;
}

// Builds translation * rotation * scale, which applied to a point scales it first and offsets it
// last, as FreshPoint does. The parent's matrix goes on the left so that it acts after the local
// one.
glm::mat4 FreshMatrix(const SceneObject& object) {
    const Transform& t = object.GetTransform();
    glm::mat4 local = glm::translate(glm::mat4(1.0f), t.LocalPosition());
    local *= glm::mat4_cast(t.LocalRotation());
    local = glm::scale(local, t.LocalScale());
    return object.Parent() != nullptr ? FreshMatrix(*object.Parent()) * local : local;
}

// The bits, so that even a zero's sign or a NaN's payload must agree.
template <class T>
std::array<std::uint32_t, sizeof(T) / 4> Bits(const T& value) {
    // T must be trivially copyable and a multiple of four bytes long, or the copy would run past
    // the array. A vec3 fills 3 words, a quat 4 and a mat4 16. Float comparison would not do here:
    // it takes 0 and -0 as equal, and a NaN as different from itself.
    std::array<std::uint32_t, sizeof(T) / 4> bits{};
    std::memcpy(bits.data(), &value, sizeof(T));
    return bits;
}

// Which of an object's world values a read asks for.
enum Read : unsigned {
    // One bit a value, so that a set of reads is a sum: position and stamp together are 1 + 16 =
    // 17, and all six make 63. The tests lean on this range, drawing masks with % 64 and single
    // bits with 1u << (change % 6). A seventh value would need both adjusted.
    kReadPosition = 1,
    kReadRotation = 2,
    kReadScale = 4,
    kReadMatrix = 8,
    kReadStamp = 16,
    kReadPoints = 32,
    kReadAll = 63,
};

// Reads the values and holds each against the fresh computation.
void ExpectFresh(const SceneObject& object, unsigned read) {
    // The stamp bit has no branch here, because a stamp can't be worked out from the local values.
    // The callers read it themselves and compare it with an earlier reading.
    SCOPED_TRACE(object.Name());
    const Transform& t = object.GetTransform();
    if ((read & kReadPosition) != 0) {
        EXPECT_EQ(Bits(t.Position()), Bits(FreshPosition(object)));
    }
    if ((read & kReadRotation) != 0) {
        EXPECT_EQ(Bits(t.Rotation()), Bits(FreshRotation(object)));
        // Forward is the world rotation applied to the local z axis and then normalized, so it
        // belongs to the rotation bit and must follow the same changes.
        EXPECT_EQ(Bits(t.Forward()),
                  Bits(glm::normalize(FreshRotation(object) * glm::vec3(0, 0, 1))));
    }
    if ((read & kReadScale) != 0) {
        EXPECT_EQ(Bits(t.LossyScale()), Bits(FreshScale(object)));
    }
    if ((read & kReadPoints) != 0) {
        // The same numbers serve twice: as a local point going out to the world, and as a world
        // point coming in. The origin is asked for separately because it may take a path of its
        // own.
        const glm::vec3 somewhere(1.25f, -0.5f, 3);
        EXPECT_EQ(Bits(t.TransformPoint(glm::vec3(0.0f))),
                  Bits(FreshPoint(object, glm::vec3(0.0f))));
        EXPECT_EQ(Bits(t.TransformPoint(somewhere)), Bits(FreshPoint(object, somewhere)));
        EXPECT_EQ(Bits(t.InverseTransformPoint(somewhere)),
                  Bits(FreshInversePoint(object, somewhere)));
    }
    if ((read & kReadMatrix) != 0) {
        EXPECT_EQ(Bits(t.LocalToWorldMatrix()), Bits(FreshMatrix(object)));
        // The expected value is the inverse of the whole chain's matrix, not a product of the
        // inverses of its levels. The two agree on paper but not in their last bits.
        EXPECT_EQ(Bits(t.WorldToLocalMatrix()), Bits(glm::inverse(FreshMatrix(object))));
    }
}

// Depth first, with an object ahead of its children. A test that reads along this list therefore
// visits a parent before anything that hangs from it.
void Collect(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        Collect(*object.GetChild(i), out);
    }
}

// Every live object of the active scene, parents first.
std::vector<SceneObject*> Everything(Engine::World& world) {
    // The list is gathered anew at each call, so objects made by a change are in it and destroyed
    // ones are gone once the frame has run. The pointers hold until the next destruction, so don't
    // keep the list across changes.
    std::vector<SceneObject*> out;
    for (SceneObject* root : world.GetSceneManager().ActiveScene().RootObjects()) {
        Collect(*root, out);
    }
    return out;
}

// A hierarchy four deep with siblings at each level, placed off the identity (turned,
// non-uniformly scaled, one mirrored) so that every factor of the chain shows, and one object
// never placed at all, so that nothing below it has ever been read when the first change comes.
struct Tree {
    // The names double as keys: the stamps and the sets of placed objects are looked up by name.
    // Any object added here or made by a change needs a name of its own.
    explicit Tree(Engine::World& world)
        : top(world.CreateObject("top")),
          middle(world.CreateObject("middle", &top)),
          leaf(world.CreateObject("leaf", &middle)),
          tip(world.CreateObject("tip", &leaf)),
          leafSibling(world.CreateObject("leafSibling", &middle)),
          middleSibling(world.CreateObject("middleSibling", &top)),
          other(world.CreateObject("other")),
          otherChild(world.CreateObject("otherChild", &other)),
          bare(world.CreateObject("bare", &top)),
          bareLeaf(world.CreateObject("bareLeaf", &bare)) {
        Place(top, {1.5f, -2, 3}, {10, 35, -5}, {2, 1.5f, 0.5f});
        Place(middle, {0.25f, 4, -1}, {-20, 5, 60}, {1, -1, 1.25f});
        Place(leaf, {3, 0.5f, 2}, {45, -30, 15}, {0.75f, 0.75f, 3});
        Place(tip, {-1, 1, 0.125f}, {5, 90, 0}, {1.1f, 0.9f, 1});
        Place(leafSibling, {2, 2, 2}, {0, 0, 170}, {1, 1, 1});
        Place(middleSibling, {-3, 0, 7}, {80, 0, 0}, {0.5f, 2, 1});
        Place(other, {40, -7, 0.5f}, {0, -65, 25}, {1.5f, 1.5f, 1.5f});
        Place(otherChild, {0, 1, 9}, {33, 12, -7}, {2, 0.25f, 1});
        Place(bareLeaf, {0.5f, 0, -2}, {0, 0, 45}, {1, 2, 1});  // under a never placed object
    }
    // Static, so that the changes and the random run can place objects that aren't members of a
    // Tree. The angles are in degrees.
    static void Place(SceneObject& object, glm::vec3 position, glm::vec3 degrees, glm::vec3 scale) {
        Transform& t = object.GetTransform();
        t.SetLocalPosition(position);
        t.SetLocalEulerAngles(degrees);
        t.SetLocalScale(scale);
    }

    // Members are initialized in the order declared here, whatever order the constructor lists
    // them in. A parent must stay above its children, since making a child takes the address of
    // the parent's reference.
    SceneObject& top;
    SceneObject& middle;
    SceneObject& leaf;
    SceneObject& tip;
    SceneObject& leafSibling;
    SceneObject& middleSibling;
    SceneObject& other;
    SceneObject& otherChild;
    SceneObject& bare;
    SceneObject& bareLeaf;
    // Null until the change that makes the object has run. A later change moves it through this
    // pointer, so the two must keep their order.
    SceneObject* fresh = nullptr;
};

struct Change {
    const char* name;
    // The driver is passed in for the changes that destroy something, since a destruction takes
    // effect when a frame runs. The others leave it unnamed.
    std::function<void(Tree&, Engine::HeadlessDriver&)> apply;
    // The objects whose world placement the change may move; every other keeps its stamp.
    std::set<std::string> placed;
};

// These sets describe the tree as first built. Once the changes start to move objects between
// parents, a set fits only while its subtree has its old members, and later entries spell out the
// names instead.
const std::set<std::string> kTopDown = {"top",         "middle",        "leaf", "tip",
                                        "leafSibling", "middleSibling", "bare", "bareLeaf"};
const std::set<std::string> kMiddleDown = {"middle", "leaf", "tip", "leafSibling"};
const std::set<std::string> kLeafDown = {"leaf", "tip"};
const std::set<std::string> kBareDown = {"bare", "bareLeaf"};

// Applied in this order: each starts from where the one before left the tree.
std::vector<Change> Changes() {
    // The patterns choose their reads by a change's index in this list. A change inserted in the
    // middle alters the starting tree of those after it and also shifts which values are read
    // after them.
    return {
        {"the top's local position is set",
         [](Tree& t, auto&) {
             t.top.GetTransform().SetLocalPosition({-4, 2.5f, 1});
         },
         kTopDown},
        {"the top's local rotation is set",
         [](Tree& t, auto&) {
             t.top.GetTransform().SetLocalRotation(glm::quat(glm::radians(glm::vec3(3, 4, 5))));
         },
         kTopDown},
        {"the top's local scale is set",
         [](Tree& t, auto&) {
             t.top.GetTransform().SetLocalScale({0.5f, 3, -1});
         },
         kTopDown},
        {"the top moves twice with no read between",
         [](Tree& t, auto&) {
             // The second set finds the subtree already stale if nothing read it in between. The
             // reads must still show the second position, and the stamps must still have grown
             // since the last reading.
             t.top.GetTransform().SetLocalPosition({9, 9, 9});
             t.top.GetTransform().SetLocalPosition({-9, 0.5f, 2});
         },
         kTopDown},
        // The never placed object goes from unturned and unscaled to placed through each
        // setter, and back, so that what was worked out for it unplaced must be dropped.
        {"the never placed object is scaled",
         [](Tree& t, auto&) {
             // The child has to notice as well. With top now scaled by {0.5, 3, -1} and bareLeaf
             // by {1, 2, 1}, bareLeaf's world scale goes from {0.5, 6, -1} to {0.5, 12, -1}.
             t.bare.GetTransform().SetLocalScale({1, 2, 1});
         },
         kBareDown},
        {"the never placed object is scaled back to one",
         [](Tree& t, auto&) {
             t.bare.GetTransform().SetLocalScale({1, 1, 1});
         },
         kBareDown},
        {"the never placed object is turned",
         [](Tree& t, auto&) {
             t.bare.GetTransform().SetLocalRotation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0)));
         },
         kBareDown},
        {"the never placed object is turned back",
         [](Tree& t, auto&) { t.bare.GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0)); },
         kBareDown},
        {"the never placed object turns about its own axis",
         [](Tree& t, auto&) {
             t.bare.GetTransform().Rotate({0, 0, 1}, 30.0f);
         },
         kBareDown},
        {"the never placed object's local Euler angles are set to none",
         [](Tree& t, auto&) {
             t.bare.GetTransform().SetLocalEulerAngles({0, 0, 0});
         },
         kBareDown},
        {"the never placed object turns by Euler angles on itself",
         [](Tree& t, auto&) { t.bare.GetTransform().Rotate(glm::vec3(0, 10, 0)); }, kBareDown},
        {"the never placed object is unturned again",
         [](Tree& t, auto&) {
             t.bare.GetTransform().SetLocalEulerAngles({0, 0, 0});
         },
         kBareDown},
        {"the never placed object's world rotation is set",
         [](Tree& t, auto&) {
             // The top above is turned, so the rotation given here is not the one that ends up
             // stored locally: the parent's has to be taken out first.
             t.bare.GetTransform().SetRotation(glm::angleAxis(0.3f, glm::vec3(1, 0, 0)));
         },
         kBareDown},
        {"the never placed object is unturned once more",
         [](Tree& t, auto&) { t.bare.GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0)); },
         kBareDown},
        {"the never placed object's local Euler angles are set",
         [](Tree& t, auto&) {
             t.bare.GetTransform().SetLocalEulerAngles({0, 20, 0});
         },
         kBareDown},
        {"the middle's world position is set",
         [](Tree& t, auto&) {
             // After a world setter the reads are held against the local values it left, not
             // against the value passed in. What is checked is that world reads and local values
             // agree and that the stamps moved.
             t.middle.GetTransform().SetPosition({5, -6, 7});
         },
         kMiddleDown},
        {"the middle's world rotation is set",
         [](Tree& t, auto&) {
             t.middle.GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(70, 10, 0))));
         },
         kMiddleDown},
        {"the middle's world Euler angles are set",
         [](Tree& t, auto&) {
             t.middle.GetTransform().SetEulerAngles({0, 120, 30});
         },
         kMiddleDown},
        {"the middle's local Euler angles are set",
         [](Tree& t, auto&) {
             t.middle.GetTransform().SetLocalEulerAngles({-15, 25, 35});
         },
         kMiddleDown},
        {"the middle translates along its own axes",
         [](Tree& t, auto&) {
             t.middle.GetTransform().Translate({1, 2, 3});
         },
         kMiddleDown},
        {"the middle translates in the world",
         [](Tree& t, auto&) {
             t.middle.GetTransform().Translate({-1, 0, 4}, Engine::Space::World);
         },
         kMiddleDown},
        {"the middle turns about its own axis",
         [](Tree& t, auto&) {
             t.middle.GetTransform().Rotate({0, 1, 1}, 40.0f);
         },
         kMiddleDown},
        {"the middle turns about a world axis",
         [](Tree& t, auto&) {
             t.middle.GetTransform().Rotate({1, 0, 0}, -25.0f, Engine::Space::World);
         },
         kMiddleDown},
        {"the middle turns by Euler angles in the world",
         [](Tree& t, auto&) {
             t.middle.GetTransform().Rotate(glm::vec3(5, 15, 25), Engine::Space::World);
         },
         kMiddleDown},
        {"the middle turns by Euler angles on itself",
         [](Tree& t, auto&) { t.middle.GetTransform().Rotate(glm::vec3(-5, 0, 12)); }, kMiddleDown},
        {"the middle looks at a point",
         [](Tree& t, auto&) { t.middle.GetTransform().LookAt(glm::vec3(20, 3, -8)); }, kMiddleDown},
        {"the middle looks at the other object",
         [](Tree& t, auto&) { t.middle.GetTransform().LookAt(t.otherChild.GetTransform()); },
         kMiddleDown},
        {"the middle's forward is set",
         [](Tree& t, auto&) {
             t.middle.GetTransform().SetForward({0.3f, -1, 0.2f});
         },
         kMiddleDown},
        {"the middle's world position and rotation are set together",
         [](Tree& t, auto&) {
             t.middle.GetTransform().SetPositionAndRotation(
                 {2, 2, -3}, glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 3))));
         },
         kMiddleDown},
        {"the leaf's local position is set",
         [](Tree& t, auto&) {
             t.leaf.GetTransform().SetLocalPosition({0, -2, 5});
         },
         kLeafDown},
        {"the leaf goes under an object just made, below which nothing was read yet",
         [](Tree& t, auto&) {
             // The new object is a root and starts without a stamp on record, so its own stamp is
             // not compared after this change. It is from the next one on, which names it among
             // the placed.
             t.fresh = &t.top.GetScene().CreateObject("fresh");
             Tree::Place(*t.fresh, {6, 0, -6}, {0, 45, 0}, {1, 1, 2});
             // Keeping the world placement still rewrites the leaf's local values and gives it
             // another chain of parents. The leaf and the tip are therefore expected to show grown
             // stamps, though they stay about where they were.
             t.leaf.SetParent(t.fresh, true);
         },
         kLeafDown},
        {"the object just made moves with the leaf under it",
         [](Tree& t, auto&) {
             t.fresh->GetTransform().SetLocalPosition({-6, 1, 6});
         },
         {"fresh", "leaf", "tip"}},
        {"the leaf goes back under the middle, keeping its world placement",
         [](Tree& t, auto&) { t.leaf.SetParent(&t.middle, true); }, kLeafDown},
        {"the tip's local scale is set",
         [](Tree& t, auto&) {
             t.tip.GetTransform().SetLocalScale({4, 4, 0.25f});
         },
         {"tip"}},
        {"the leaf moves to the first of its siblings",
         [](Tree& t, auto&) { t.leaf.SetAsFirstSibling(); },
         {}},
        {"the leaf moves to the last of its siblings",
         [](Tree& t, auto&) { t.leaf.SetAsLastSibling(); },
         {}},
        {"the middle is switched off", [](Tree& t, auto&) { t.middle.SetActive(false); }, {}},
        {"the middle moves while off",
         [](Tree& t, auto&) {
             // Being switched off must not hold the change back: the middle and all below it are
             // expected to be stale and restamped while inactive, not when switched on again,
             // which is listed as placing nothing.
             t.middle.GetTransform().SetLocalPosition({1, 1, 1});
         },
         kMiddleDown},
        {"the middle is switched on", [](Tree& t, auto&) { t.middle.SetActive(true); }, {}},
        {"the leaf goes under the other, keeping its world placement",
         [](Tree& t, auto&) { t.leaf.SetParent(&t.other, true); }, kLeafDown},
        {"the old middle moves, the leaf no longer under it",
         [](Tree& t, auto&) {
             // The leaf hangs under the other object by now. If marking still reached it through
             // its old parent, its stamp would grow and fail the comparison, as it isn't named
             // here.
             t.middle.GetTransform().SetLocalPosition({0, 8, 0});
         },
         {"middle", "leafSibling"}},
        {"the other moves, the leaf now under it",
         [](Tree& t, auto&) {
             // A unit quaternion, written w first: a third of a turn about the diagonal {1, 1, 1}.
             // It checks that the leaf and the tip follow their new parent.
             t.other.GetTransform().SetLocalRotation(glm::quat(0.5f, 0.5f, 0.5f, 0.5f));
         },
         {"other", "otherChild", "leaf", "tip"}},
        {"the leaf goes back under the middle, keeping its local placement",
         [](Tree& t, auto&) { t.leaf.SetParent(&t.middle, false); }, kLeafDown},
        {"the tip goes to the root",
         [](Tree& t, auto&) { t.tip.SetParent(nullptr, true); },
         {"tip"}},
        {"the tip goes under the other child, keeping its local placement",
         [](Tree& t, auto&) { t.tip.SetParent(&t.otherChild, false); },
         {"tip"}},
        {"the middle goes under the other child",
         [](Tree& t, auto&) { t.middle.SetParent(&t.otherChild, true); },
         {"middle", "leaf", "leafSibling"}},
        {"the top is refused under its own descendant",
         [](Tree& t, auto&) { t.top.SetParent(&t.middleSibling, true); },
         {}},
        {"the other child moves with the middle and the tip under it",
         [](Tree& t, auto&) {
             // Five objects move: the other child itself, the tip put under it earlier, and the
             // middle, which brought the leaf and the leaf's sibling along.
             t.otherChild.GetTransform().Translate({0, 0, -2});
         },
         {"otherChild", "tip", "middle", "leaf", "leafSibling"}},
        {"an object is made under the leaf",
         [](Tree& t, auto&) {
             // Nothing that was there before is placed by this, so the set is empty. The new
             // object has no earlier stamp and is first compared after the next change.
             SceneObject& made = t.leaf.GetScene().CreateObject("made", &t.leaf);
             made.GetTransform().SetLocalPosition({1, 2, 3});
         },
         {}},
        {"the leaf's sibling is destroyed",
         [](Tree& t, Engine::HeadlessDriver& driver) {
             // Destroy only queues the object, and the frame carries it out. Without the frame the
             // sibling could still be listed and read. Its death must leave the stamps of the
             // others alone.
             t.leafSibling.Destroy();
             driver.RunFrames(1);
         },
         {}},
        {"the leaf goes to the top, then the middle it left is destroyed",
         [](Tree& t, Engine::HeadlessDriver& driver) {
             // The leaf has to leave before the middle is destroyed, so that it and the object
             // made under it live on to be read. After this change the tree's references to the
             // middle and to the leaf's sibling lead to dead objects, and no later change may use
             // them.
             t.leaf.SetParent(&t.top, true);
             t.middle.Destroy();
             driver.RunFrames(1);
         },
         {"leaf", "made"}},
        {"the top moves with the leaf under it",
         [](Tree& t, auto&) {
             // By now the top holds the leaf with the object made under it, the middle's sibling
             // and the bare pair. The middle and the tip went elsewhere, so the set for the
             // original subtree no longer fits.
             t.top.GetTransform().SetLocalPosition({0.5f, 0.5f, 0.5f});
         },
         {"top", "leaf", "made", "middleSibling", "bare", "bareLeaf"}},
    };
}

// Which objects, and which of their values, are read after each change; the rest stay as the
// change left them (remembered or stale) until a later read.
struct Pattern {
    const char* name;
    // Returns a mask of Read bits for one object after one change. Zero leaves the object unread,
    // so whatever the change made stale stays stale into the next one.
    std::function<unsigned(const SceneObject&, size_t change)> reads;
};

TEST(TransformTest, EveryWayToChangeAPlacementShowsInTheNextReadBelowItAndNowhereElse) {
    const Pattern patterns[] = {
        {"everything read after every change", [](const SceneObject&, size_t) { return kReadAll; }},
        {"only the deepest objects' positions",
         [](const SceneObject& o, size_t) {
             // Reading a leaf of the tree has to bring the whole chain above it up to date,
             // although none of those ancestors is asked for anything directly.
             return o.ChildCount() == 0 ? kReadPosition | kReadStamp : 0u;
         }},
        {"only the objects with children, rotations and stamps",
         [](const SceneObject& o, size_t) {
             // Here the children are never asked, so their values stay behind while their parents'
             // are fresh. Who has children is looked up at each read, since objects change parents
             // along the way.
             return o.ChildCount() != 0 ? kReadRotation | kReadStamp : 0u;
         }},
        {"everything after every other change",
         [](const SceneObject&, size_t change) { return change % 2 == 0 ? kReadAll : 0u; }},
        {"one value a change, in turn",
         [](const SceneObject&, size_t change) { return 1u << (change % 6); }},
        {"nothing until the end", [](const SceneObject&, size_t) { return 0u; }},
    };
    // The list is shared by all patterns. That works because the changes capture nothing and get
    // the tree as an argument.
    const std::vector<Change> changes = Changes();
    for (const Pattern& pattern : patterns) {
        SCOPED_TRACE(pattern.name);
        Engine::LogCapture capture;  // the refused parent is logged
        Engine::World world;
        Engine::HeadlessDriver driver(world);
        // Each pattern replays the whole list on a world and tree of its own, so what one pattern
        // left remembered can't hide a mistake from the next.
        Tree tree(world);
        // The chain stamps read after the change before, by object name.
        std::map<std::string, std::uint64_t> stamps;
        for (size_t k = 0; k < changes.size(); ++k) {
            SCOPED_TRACE(changes[k].name);
            changes[k].apply(tree, driver);
            std::map<std::string, std::uint64_t> read;
            for (SceneObject* object : Everything(world)) {
                const unsigned values = pattern.reads(*object, k);
                ExpectFresh(*object, values);
                if ((values & kReadStamp) == 0) {
                    continue;
                }
                // Taken after the value reads on purpose: working out a stale value must not count
                // as a placement, or the equality below would fail for objects the change left
                // alone.
                const std::uint64_t now = object->GetTransform().ChainStamp();
                if (const auto before = stamps.find(object->Name()); before != stamps.end()) {
                    SCOPED_TRACE(object->Name());
                    if (changes[k].placed.contains(object->Name())) {
                        EXPECT_GT(now, before->second);
                    } else {
                        EXPECT_EQ(now, before->second);
                    }
                }
                read[object->Name()] = now;
            }
            // Replaced, not merged: a change's set of placed objects speaks of that change alone,
            // so a stamp is compared only if it was also read right after the change before.
            // Patterns that skip the stamp in between check the values only.
            stamps = std::move(read);
        }
        // Catches values that stayed stale over many changes. For the last pattern this is the
        // first read of all, made after the complete list.
        for (SceneObject* object : Everything(world)) {
            ExpectFresh(*object, kReadAll);
        }
        // Confirms that parenting the top under its own descendant was turned down. The empty set
        // of that change checks the other half, that the attempt moved no stamp.
        EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "cannot be parented"));
    }
}

// Many changes of every kind on random objects of a wider tree, each followed by reads of a
// random few values of a random few objects: the reads leave the remembered values in every
// mix of stale and good, which the fixed cases above cannot all reach. A chain stamp read
// must have grown exactly when the object or one above it was placed since its last read.
TEST(TransformTest, ARandomRunOfChangesAndPartialReadsMatchesAFreshComputationAtEveryRead) {
    // No driver is made and nothing is destroyed in this run, so the plain pointers kept in the
    // lists and used as map keys stay good to the end.
    Engine::World world;
    // The seed is fixed so that a failing step comes back when the same build is run again. Adding
    // or dropping a single draw changes everything that follows it.
    std::mt19937 random(62);
    const auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    const auto number = [&] {
        // Gives sixteenths from -6.25 to 6.1875, all exact in a float: a draw of 37 becomes -63 /
        // 16 = -3.9375. The cast to int comes before the subtraction because the draw is unsigned
        // and would wrap below zero.
        return static_cast<float>(static_cast<int>(random() % 200) - 100) / 16.0f;
    };
    const auto vec = [&] { return glm::vec3(number(), number(), number()); };
    const auto space = [&] { return pick(2) == 0 ? Engine::Space::Self : Engine::Space::World; };
    std::vector<SceneObject*> objects;
    for (size_t i = 0; i < 24; ++i) {
        // The first three are roots. Every later one picks a parent among those already made, so
        // no cycle can arise and the depth is left to chance.
        SceneObject* parent = i < 3 ? nullptr : objects[pick(i)];
        objects.push_back(&world.CreateObject("o" + std::to_string(i), parent));
        if (i % 5 != 2) {  // some are never placed
            // The scales vary with the index so that some are uneven and some mirrored: object 4
            // gets {1.5, 1, -1}, object 5 gets {2, 1, 0.75}.
            Tree::Place(*objects.back(), vec(), vec() * 20.0f,
                        {1 + i % 3 * 0.5f, 1, i % 4 == 0 ? -1.0f : 0.75f});
        }
    }
    struct Seen {
        std::uint64_t stamp;
        bool placed;  // since the stamp was read
    };
    std::map<const SceneObject*, Seen> seen;
    for (int step = 0; step < 3000; ++step) {
        SCOPED_TRACE(step);
        // A reference to the object itself, not to the list's entry, so it survives the list
        // growing in the case that makes a new object.
        SceneObject& target = *objects[pick(objects.size())];
        Transform& t = target.GetTransform();
        // A setter counts as a placement even if it happens to store the value already there. The
        // cases that may leave the placement alone say so themselves.
        bool placed = true;
        switch (pick(13)) {
            case 0:
                t.SetLocalPosition(vec());
                break;
            case 1:
                t.SetLocalRotation(glm::quat(glm::radians(vec() * 10.0f)));
                break;
            case 2:
                // The steps are of 1/64 shifted by 0.1, so a component can be tiny or negative but
                // never exactly zero: -6/64 + 0.1 gives 0.00625 and -7/64 + 0.1 about -0.0094.
                // Flattened axes are left to the next test.
                t.SetLocalScale(vec() * 0.25f + glm::vec3(0.1f));
                break;
            case 3:
                t.SetPosition(vec());
                break;
            case 4:
                t.SetRotation(glm::quat(glm::radians(vec() * 10.0f)));
                break;
            case 5:
                t.Translate(vec(), space());
                break;
            case 6: {
                const glm::vec3 axis = vec();
                // The limit separates the zero vector from all others: the shortest axis that can
                // be drawn otherwise has one component of 1/16, whose square is about 0.0039.
                placed = glm::dot(axis, axis) >= 1e-12f;  // a zero axis turns nothing
                t.Rotate(axis, number() * 10.0f, space());
                break;
            }
            case 7: {
                const glm::vec3 point = vec();
                // Worked out before the call, since a point at the object's own position gives no
                // direction to look in and is expected to change nothing. Reading the position
                // also brings it up to date just ahead of the turn.
                const glm::vec3 towards = point - t.Position();
                placed = glm::dot(towards, towards) >= 1e-12f;
                t.LookAt(point);
                break;
            }
            case 8: {
                // Another parent or the root (never a descendant, which is refused).
                SceneObject* parent = pick(4) == 0 ? nullptr : objects[pick(objects.size())];
                // Staying under the same parent is no placement, and a parent inside the target's
                // own subtree, the target included, would close a loop. Such draws skip the call,
                // and the step goes straight to its reads.
                placed =
                    parent != target.Parent() && (parent == nullptr || !parent->IsChildOf(target));
                if (placed) {
                    target.SetParent(parent, pick(2) == 0);
                }
                break;
            }
            case 9:
                // The index may lie past the last sibling. Whatever order results, no stamp may
                // move.
                target.SetSiblingIndex(static_cast<int>(pick(4)));
                placed = false;
                break;
            case 10:
                target.SetActive(!target.ActiveSelf());
                placed = false;
                break;
            case 11:
                // A new object, at the root or under the target: nothing below it read yet.
                if (objects.size() < 48) {
                    // The cap keeps the tree from growing with the steps. Once it is reached, this
                    // case changes nothing and only the reads remain.
                    objects.push_back(&world.CreateObject("o" + std::to_string(objects.size()),
                                                          pick(2) == 0 ? nullptr : &target));
                    Tree::Place(*objects.back(), vec(), vec() * 20.0f, {1, 1, 1});
                }
                // False although the new object was placed: it has no stamp on record yet, and no
                // object that has one was affected.
                placed = false;
                break;
            default:
                t.SetEulerAngles(vec() * 20.0f);
                break;
        }
        if (placed) {
            for (auto& [object, entry] : seen) {
                // The mark builds up over the steps until the stamp is next read. It relies on
                // IsChildOf counting an object as its own child, as the target's stamp must grow
                // too. Asking after a change of parent is fine, since the target takes its whole
                // subtree along.
                entry.placed = entry.placed || object->IsChildOf(target);
            }
        }
        // Between none and four reads a step. With none, changes pile up on one another before
        // anything is worked out again.
        for (size_t reads = pick(5); reads > 0; --reads) {
            const SceneObject& object = *objects[pick(objects.size())];
            const unsigned values = static_cast<unsigned>(random() % 64);
            ExpectFresh(object, values);
            if ((values & kReadStamp) != 0) {
                const std::uint64_t now = object.GetTransform().ChainStamp();
                if (const auto before = seen.find(&object); before != seen.end()) {
                    SCOPED_TRACE(object.Name());
                    if (before->second.placed) {
                        EXPECT_GT(now, before->second.stamp);
                    } else {
                        EXPECT_EQ(now, before->second.stamp);
                    }
                }
                // From here the object counts as unplaced again, so a second read with no
                // placement in between must give this very stamp.
                seen[&object] = {now, false};
            }
        }
        if (::testing::Test::HasFailure()) {
            break;  // one failing step tells enough
        }
    }
    // The closing pass covers objects that the random reads seldom or never picked.
    for (SceneObject* object : objects) {
        ExpectFresh(*object, kReadAll);
    }
}

// The points and directions between spaces take shortcuts for placements that only offset
// (the containers objects live under) and for the origin (a collider's usual centre). Each
// must give the general arithmetic's bits whatever the values: zeros of either sign (which
// the arithmetic's additions of zeros may flip), values too small to be normal, sums that
// overflow, infinities and NaNs, in the object, above it or in the point.
TEST(TransformTest, PointsMappedBetweenSpacesEqualTheGeneralArithmeticForEveryKindOfValue) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The smallest normal float is about 1.2e-38, so this one is stored with reduced precision.
    constexpr float kTiny = 1e-40f;  // below the normal range
    struct Placement {
        const char* name;
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    const glm::quat noTurn(1, 0, 0, 0);
    const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const glm::quat slant = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, -2, 3)));
    const glm::quat half(0, 1, 0, 0);  // half a turn about x: zeros in the rotation too
    // The near misses matter as much as the extremes. The rotation of "not quite unturned"
    // compares equal to no turn, yet holds a negative zero that can flip the sign of a result. Two
    // huge offsets stacked give 3e38 + 3e38, past the float limit of about 3.4e38, and so
    // infinity.
    const Placement placements[] = {
        {"unplaced", {0, 0, 0}, noTurn, {1, 1, 1}},
        {"only offset", {3, -0.0f, 2}, noTurn, {1, 1, 1}},
        {"negative zero offset", {-0.0f, -0.0f, -0.0f}, noTurn, {1, 1, 1}},
        {"tiny offset", {kTiny, -kTiny, 0}, noTurn, {1, 1, 1}},
        {"huge offset", {3e38f, 3e38f, -3e38f}, noTurn, {1, 1, 1}},
        {"turned at negative zeros", {-0.0f, -0.0f, -0.0f}, quarter, {1, 1, 1}},
        {"mirrored", {-0.0f, 4, -0.0f}, slant, {-1, 2, -0.5f}},
        {"half turned, mirrored", {-0.0f, -0.0f, -0.0f}, half, {-1, -1, -1}},
        {"not quite unturned", {1, 2, 3}, glm::quat(1, -0.0f, 0, 0), {1, 1, 1}},
        {"unturned, scaled", {1, 2, 3}, noTurn, {2, 1, 1}},
        {"flattened", {5, 0, 1}, slant, {1, 0, 1}},
        {"infinitely scaled", {1, 1, 1}, noTurn, {kInf, 1, 1}},
        {"infinitely far", {kInf, 0, -0.0f}, noTurn, {1, 1, 1}},
        {"nowhere", {nan, 0, 0}, quarter, {1, 1, 1}},
        {"turned by NaN", {1, 2, 3}, glm::quat(nan, 0, 0, 0), {1, 1, 1}},
    };
    const glm::vec3 points[] = {
        {0, 0, 0},           {-0.0f, -0.0f, -0.0f}, {0, -0.0f, 0}, {1.5f, 0, -2}, {kTiny, -0.0f, 5},
        {-7, 1e-30f, -0.0f}, {3e38f, 3e38f, 1},     {kInf, 0, 0},  {nan, 1, 2},
    };
    const auto place = [](SceneObject& object, const Placement& placement) {
        Transform& t = object.GetTransform();
        t.SetLocalPosition(placement.position);
        // The expected values are computed from the rotation read back from the object, so
        // normalizing on the way in affects both sides of a comparison alike.
        t.SetLocalRotation(placement.rotation);  // normalized: unturned stays exactly so
        t.SetLocalScale(placement.scale);
    };
    Engine::World world;
    const glm::vec3 origin(0.0f);
    // Every pair of placements as a container and its child, with a grandchild at the child's
    // origin below them (an unturned, unscaled point of the child); then the two placements
    // swapped, so that what was worked out for the first must give way.
    for (const Placement& above : placements) {
        // The 15 placements give 225 pairs. With two orders, three objects, two passes and nine
        // points, each mapping is compared 24300 times.
        for (const Placement& below : placements) {
            SCOPED_TRACE(std::string(above.name) + " / " + below.name);
            SceneObject& container = world.CreateObject("container");
            SceneObject& child = world.CreateObject("child", &container);
            SceneObject& grandchild = world.CreateObject("grandchild", &child);
            for (const bool swapped : {false, true}) {
                SCOPED_TRACE(swapped ? "swapped" : "as listed");
                place(container, swapped ? below : above);
                place(child, swapped ? above : below);
                // The loop over world positions below leaves the grandchild wherever its last
                // point put it, so it has to go back to the child's origin before the swapped
                // round.
                grandchild.GetTransform().SetLocalPosition(origin);
                for (SceneObject* object : {&container, &child, &grandchild}) {
                    SCOPED_TRACE(object->Name());
                    const Transform& t = object->GetTransform();
                    // Twice: first with the remembered values stale, then with them kept.
                    for (int pass = 0; pass < 2; ++pass) {
                        SCOPED_TRACE(pass);
                        for (const glm::vec3& point : points) {
                            SCOPED_TRACE(testing::Message()
                                         << point.x << " " << point.y << " " << point.z);
                            EXPECT_EQ(Bits(t.TransformPoint(point)),
                                      Bits(FreshPoint(*object, point)));
                            EXPECT_EQ(Bits(t.InverseTransformPoint(point)),
                                      Bits(FreshInversePoint(*object, point)));
                            // A vector is defined as the difference of two mapped points, rounding
                            // included. Under an offset of 3e38 an x of 1.5 is lost in the sum, so
                            // the difference is 0 and not 1.5. Under an infinite offset it is
                            // infinity minus infinity, a NaN.
                            EXPECT_EQ(
                                Bits(t.TransformVector(point)),
                                Bits(FreshPoint(*object, point) - FreshPoint(*object, origin)));
                        }
                        EXPECT_EQ(Bits(t.Position()), Bits(FreshPosition(*object)));
                    }
                }
                // A world position set under the pair lands where the general arithmetic
                // puts it.
                for (const glm::vec3& point : points) {
                    SCOPED_TRACE(testing::Message() << point.x << " " << point.y << " " << point.z);
                    grandchild.GetTransform().SetPosition(point);
                    // The setter's result is what the parent's inverse mapping gives. The position
                    // read back below is compared with the chain computed from it, not with the
                    // point asked for, which may be out of reach: under a flattened parent the
                    // local y becomes 0.
                    EXPECT_EQ(Bits(grandchild.GetTransform().LocalPosition()),
                              Bits(FreshInversePoint(child, point)));
                    EXPECT_EQ(Bits(grandchild.GetTransform().Position()),
                              Bits(FreshPosition(grandchild)));
                }
            }
            // Looked at after both orders of a pair, so a failure in the first still shows how the
            // second fares. The return also skips the sign checks below.
            if (::testing::Test::HasFailure()) {
                return;  // one failing pair tells enough
            }
        }
    }
    // Adding zeros turns on the signs of the components: every mix of zeros and values of
    // either sign, through each placement alone.
    const float kinds[] = {0.0f, -0.0f, 2.5f, -3.0f, kTiny, -kTiny};
    // Six kinds in three components make 216 points a placement. Returning a point untouched when
    // the offset is zero would be wrong: -0 + 0 is +0, while -0 + -0 stays -0, so the sign depends
    // on both addends.
    for (const Placement& placement : placements) {
        SCOPED_TRACE(placement.name);
        SceneObject& object = world.CreateObject("alone");
        place(object, placement);
        const Transform& t = object.GetTransform();
        for (const float x : kinds) {
            for (const float y : kinds) {
                for (const float z : kinds) {
                    const glm::vec3 point(x, y, z);
                    SCOPED_TRACE(testing::Message() << x << " " << y << " " << z);
                    // ASSERT leaves the test at the first mismatch, where EXPECT would go on
                    // through the remaining mixes.
                    ASSERT_EQ(Bits(t.TransformPoint(point)), Bits(FreshPoint(object, point)));
                    ASSERT_EQ(Bits(t.InverseTransformPoint(point)),
                              Bits(FreshInversePoint(object, point)));
                }
            }
        }
    }
}

}  // namespace
