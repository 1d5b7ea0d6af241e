// FlagGroupCreator: the run's pool of flag-gate groups.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Ref.h"
#include "run/FlagGroupManager.h"

namespace Quarn::Flag {

/// Places flag groups where the world generator asks for them, taking them from a pool: a
/// group is dealt fresh bonuses each time it is taken, and returns to the pool when its time
/// after a touch is up or the run restarts. New groups are made from the template under this
/// creator's object.
class FlagGroupCreator : public Engine::Component {
public:
    using Pool = Engine::ObjectPool<Engine::Ref<FlagGroupManager>>;

    // --- set by the run scene ---------------------------------------------------------------
    /// The template of one group (its root carries the FlagGroupManager).
    Engine::ObjectTemplate flagGroupTemplate;
    /// Where every group's bonuses come from; unset, the running game's item manager deals them.
    FlagBuffDealer GetRandomFlagBuff;
    /// The run the groups stand in, handed in by the run scene; every group and flag made gets
    /// it.
    Engine::Ref<Game::GameManager> gameManager;

    /// A group was taken from the pool, dealt and shown; the run manager records it.
    Engine::Event<FlagGroupManager*> OnFlagCreate;

    /// Places one group at (0, 0.2, posZ) when amount is above 0; the group placed, or null.
    FlagGroupManager* CreateFlag(std::int32_t amount, float posZ);
    /// Returns a group to the pool; a group already there is left alone.
    void ReleaseGroup(FlagGroupManager* group);

    /// The pool (tests read its counts).
    Pool& FlagGroupPool() { return *flagGroupPool; }

    static constexpr float kHeight = 0.2f;

    void OnCreate() override;

private:
    Engine::Ref<FlagGroupManager> MakeGroup();
    void TakeGroup(Engine::Ref<FlagGroupManager>& group);

    std::unique_ptr<Pool> flagGroupPool;
};

}  // namespace Quarn::Flag
