// FlagBuffItem: the bonus, label and touch of one flag gate.
#include "run/flags/FlagBuffItem.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "run/FlagGroupManager.h"
#include "run/GameManager.h"
#include "run/buffs/BuffOrigin.h"
#include "run/buffs/HeroContact.h"

namespace Quarn::Flag {

void FlagBuffItem::Init(FlagGroupManager* group, const Game::BuffData& buffData) {
    handler_ = group;
    SetVolumeEnabled(true);
    Setup(buffData);
}

void FlagBuffItem::GivePlayerBuff() {
    Game::GameManager* run = gameManager.Get();
    if (run == nullptr) {
        Engine::Log::Error("FlagBuffItem: the hero took a flag outside a run");
        return;
    }
    run->m_PlayerData().GetBuffValue(buffKey, buffValue);
    if (!run->OnPlayerGetBuffItem.Empty()) {
        const std::string source = Game::BuffOrigin::FlagBuffItem;
        run->OnPlayerGetBuffItem.Invoke(source, buffKey, buffValue);
    }
}

void FlagBuffItem::SetVolumeEnabled(bool enabled) {
    if (auto* volume = GetSceneObject().GetComponent<Engine::Collider>()) {
        volume->SetEnabled(enabled);
    }
}

FlagGroupManager* FlagBuffItem::Handler() const {
    return handler_.Get();
}

void FlagBuffItem::OnTriggerEnter(Engine::Collider& other) {
    FlagGroupManager* group = handler_.Get();
    // A flag that was never dealt, or whose group is already settled, takes no more touches:
    // two bodies reaching two flags in one step must not both count. The flag is not removed:
    // its group is pooled and dealt again.
    if (group == nullptr || group->IsSettled()) {
        return;
    }
    group->OnFlagTrigger(groupIdx);
    if (Game::IsHeroContact(other)) {
        GivePlayerBuff();
    }
}

}  // namespace Quarn::Flag
