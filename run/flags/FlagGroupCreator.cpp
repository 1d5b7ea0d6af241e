// FlagGroupCreator: making, taking and returning pooled flag-gate groups.
#include "run/flags/FlagGroupCreator.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "run/GameManager.h"
#include "run/flags/FlagBuffItem.h"

namespace Quarn::Flag {

// Builds the pool from four callbacks: make a group, deal and show one that is taken, hide one
// that comes back, destroy one. Until this has run the pool pointer is null: CreateFlag then
// returns null and ReleaseGroup does nothing, but FlagGroupPool() must not be called.
void FlagGroupCreator::OnCreate() {
    flagGroupPool =
        std::make_unique<Pool>([this] { return MakeGroup(); },
                               [this](Engine::Ref<FlagGroupManager>& group) { TakeGroup(group); },
                               [this](Engine::Ref<FlagGroupManager>& group) {
                                   if (FlagGroupManager* live = group.Get()) {
                                       live->GetSceneObject().SetActive(false);
                                       // Counterpart of the record made on OnFlagCreate: a parked
                                       // group must not stay among the run's flags.
                                       if (Game::GameManager* run = gameManager.Get()) {
                                           run->GameData().RemoveFlag(live);
                                       }
                                   }
                               },
                               [](Engine::Ref<FlagGroupManager>& group) {
                                   if (FlagGroupManager* live = group.Get()) {
                                       live->GetSceneObject().Destroy();
                                   }
                               },
                               /*collectionCheck=*/true, /*defaultCapacity=*/10, /*maxSize=*/10000);
    // Groups destroyed with their scene while parked must not be handed out again.
    flagGroupPool->SetValidity(
        [](const Engine::Ref<FlagGroupManager>& group) { return static_cast<bool>(group); });
}

// Returns an empty reference on failure; TakeGroup and CreateFlag both check for that, so a bad
// template places nothing.
Engine::Ref<FlagGroupManager> FlagGroupCreator::MakeGroup() {
    std::string error;
    Engine::SceneObject* root =
        flagGroupTemplate.Instantiate(GetSceneObject().GetWorld(), &GetSceneObject(), &error);
    FlagGroupManager* group = root != nullptr ? root->GetComponent<FlagGroupManager>() : nullptr;
    if (group == nullptr) {
        Engine::Log::Error("FlagGroupCreator: the flag group template '{}' made no flag group{}{}",
                           flagGroupTemplate.Key(), error.empty() ? "" : ": ", error);
        // The object may exist without the manager on its root; it would otherwise stay behind
        // under this creator.
        if (root != nullptr) {
            root->Destroy();
        }
        return {};
    }
    group->dealFlagBuffs = GetRandomFlagBuff;
    // Handed over once, when the group is made, so a run set on this creator later does not reach
    // groups already pooled.
    group->gameManager = gameManager;
    for (const Engine::Ref<FlagBuffItem>& flag : group->flags) {
        if (FlagBuffItem* live = flag.Get()) {
            live->gameManager = gameManager;
        }
    }
    // The handlers hold references instead of raw pointers, so an event raised after the creator
    // is gone does nothing.
    const Engine::Ref<FlagGroupCreator> self = this;
    const Engine::Ref<FlagGroupManager> handle = group;
    auto release = [self, handle] {
        if (FlagGroupCreator* creator = self.Get()) {
            creator->ReleaseGroup(handle.Get());
        }
    };
    // Subscribed at making and not at each taking; a group reused ten times still has one handler
    // per event.
    group->OnGameRestart.Add(release);
    group->OnHeroFarAway.Add(release);
    return group;
}

void FlagGroupCreator::TakeGroup(Engine::Ref<FlagGroupManager>& group) {
    FlagGroupManager* live = group.Get();
    if (live == nullptr) {
        return;
    }
    // Bonuses are dealt while the group is still hidden, and listeners hear of it last. Its
    // position is not yet set at that point: CreateFlag moves the group after the pool has handed
    // it over.
    live->Init();
    live->GetSceneObject().SetActive(true);
    OnFlagCreate.Invoke(live);
}

// The amount is only a gate: 5 places one group just as 1 does.
FlagGroupManager* FlagGroupCreator::CreateFlag(std::int32_t amount, float posZ) {
    if (amount <= 0 || !flagGroupPool) {
        return nullptr;
    }
    Engine::Ref<FlagGroupManager> group = flagGroupPool->Get();
    FlagGroupManager* live = group.Get();
    if (live == nullptr) {
        return nullptr;
    }
    live->GetSceneObject().GetTransform().SetPosition({0.0f, kHeight, posZ});
    return live;
}

void FlagGroupCreator::ReleaseGroup(FlagGroupManager* group) {
    if (group == nullptr || !flagGroupPool) {
        return;
    }
    const Engine::Ref<FlagGroupManager> handle = group;
    // A restart within a settled group's countdown asks twice; the second ask is expected.
    if (flagGroupPool->Holds(handle)) {
        return;
    }
    flagGroupPool->Release(handle);
}

}  // namespace Quarn::Flag
