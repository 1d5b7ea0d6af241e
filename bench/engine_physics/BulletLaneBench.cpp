// The lane step of PhysicsBench.cpp done by Bullet's collision world, for comparison: the same
// bodies, triggers, velocities and turns, moved the same way each step, then Bullet's broad and
// narrow phase, then the contacts sorted and compared with the last step's into enters, stays
// and exits, as our step reports them. Only pairs with a trigger are asked for (collision
// filter groups), as our broad phase skips solid pairs.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "LaneScene.h"

namespace {

using namespace Engine;
using LaneBench::kStep;
using LaneBench::Lane;

// Bullet's default filter keeps a pair only if each side's group is in the other's mask. Body (1,
// mask 2) against trigger (2, mask 1) passes both ways, while body with body gives 1 & 2 = 0 and
// is dropped before the narrow phase.
constexpr int kBodyGroup = 1;
constexpr int kTriggerGroup = 2;

btVector3 ToBullet(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

// Copies the lane's start positions, shapes and velocities once, then moves its own objects
// without touching the lane again. Bodies are added before triggers, so index i means the same
// body in `velocities_` and `objects_`, and the triggers sit past the end of `velocities_`, where
// Step doesn't move them.
class BulletLane {
public:
    explicit BulletLane(const Lane& lane)
        : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &configuration_) {
        for (const PhysicsBody* body : lane.bodies) {
            const auto* sphere = body->GetSceneObject().GetComponent<SphereCollider>();
            shapes_.push_back(std::make_unique<btSphereShape>(sphere->Radius()));
            Add(body->GetTransform().Position(), kBodyGroup, kTriggerGroup, false);
            velocities_.push_back(ToBullet(body->Velocity()));
        }
        for (const BoxCollider* box : lane.triggers) {
            // Bullet boxes take half extents: a 2 x 1 x 1.5 trigger becomes 1 x 0.5 x 0.75.
            shapes_.push_back(std::make_unique<btBoxShape>(ToBullet(box->Size() * 0.5f)));
            Add(box->GetTransform().Position(), kTriggerGroup, kBodyGroup, true);
        }
    }

    // `objects_` is declared after `world_` and so is destroyed first; without this the world's
    // own destructor would walk freed objects.
    ~BulletLane() {
        for (auto& object : objects_) {
            world_.removeCollisionObject(object.get());
        }
    }

    void Step(float dt) {
        for (size_t i = 0; i < velocities_.size(); ++i) {
            btTransform& t = objects_[i]->getWorldTransform();
            t.setOrigin(t.getOrigin() + velocities_[i] * dt);
        }
        // Also refreshes the bounding boxes, which is why writing the origins directly above is
        // enough.
        world_.performDiscreteCollisionDetection();
        current_.clear();
        const int manifolds = dispatcher_.getNumManifolds();
        for (int m = 0; m < manifolds; ++m) {
            const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(m);
            bool touching = false;
            for (int p = 0; p < manifold->getNumContacts() && !touching; ++p) {
                // A manifold lasts while the bounding boxes overlap and can hold points still
                // slightly apart, so its existence alone is no contact; one point at zero or
                // negative distance is.
                touching = manifold->getContactPoint(p).getDistance() <= 0.0f;
            }
            if (touching) {
                const int a = manifold->getBody0()->getUserIndex();
                const int b = manifold->getBody1()->getUserIndex();
                // Smaller index first, so a pair compares equal across steps whichever body Bullet
                // lists first: (312, 7) is stored as (7, 312).
                current_.emplace_back(std::min(a, b), std::max(a, b));
            }
        }
        std::sort(current_.begin(), current_.end());
        // Enters, stays and exits by merging with the last step's sorted pairs.
        size_t i = 0, j = 0;
        while (i < previous_.size() || j < current_.size()) {
            // With previous {(1,300), (4,301)} and current {(4,301), (6,302)}: one exit, one stay,
            // then one enter once previous has run out.
            if (j == current_.size() || (i < previous_.size() && previous_[i] < current_[j])) {
                ++exits_;
                ++i;
            } else if (i == previous_.size() || current_[j] < previous_[i]) {
                ++enters_;
                ++j;
            } else {
                ++stays_;
                ++i;
                ++j;
            }
        }
        // This step's pairs are now in `previous_`, which is where ContactCount reads them; the
        // old buffer is cleared and reused next step.
        previous_.swap(current_);
    }

    void TurnRound() {
        for (btVector3& v : velocities_) {
            v = -v;
        }
    }

    size_t ContactCount() const { return previous_.size(); }

private:
    // Uses the last shape in `shapes_`, so the caller must push the shape first. The user index is
    // the object's position in `objects_`.
    void Add(const glm::vec3& position, int group, int mask, bool trigger) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shapes_.back().get());
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(position)));
        object->setCollisionFlags(trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE
                                          : btCollisionObject::CF_KINEMATIC_OBJECT);
        object->setUserIndex(static_cast<int>(objects_.size()));
        world_.addCollisionObject(object.get(), group, mask);
        objects_.push_back(std::move(object));
    }

    // Declaration order matters down to `world_`: each of these is built from pointers to the ones
    // above it.
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::vector<btVector3> velocities_;
    std::vector<std::pair<int, int>> previous_, current_;
    size_t enters_ = 0, stays_ = 0, exits_ = 0;
};

void BM_BulletStep300Bodies50Triggers(benchmark::State& state) {
    const Lane lane(300, 50, 0);
    BulletLane bullet(lane);
    LaneBench::MeasureSteps(
        state, [&] { bullet.Step(kStep); }, [&] { return bullet.ContactCount(); },
        [&](int64_t steps) {
            if (steps % LaneBench::kTurnEvery == 0) {
                bullet.TurnRound();
            }
        });
}
BENCHMARK(BM_BulletStep300Bodies50Triggers)->Unit(benchmark::kMicrosecond);

}  // namespace
