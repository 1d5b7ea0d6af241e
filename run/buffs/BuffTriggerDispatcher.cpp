// BuffTriggerDispatcher: fixed buffs for the hero, on every touch until the trigger goes.
#include "run/buffs/BuffTriggerDispatcher.h"

#include "creatures/hero/BaseHero.h"
#include "engine/core/Log.h"
#include "run/GameManager.h"
#include "run/buffs/BuffOrigin.h"
#include "run/buffs/HeroContact.h"
#include "run/buffs/SpentTrigger.h"

namespace Quarn::Game {

void BuffTriggerDispatcher::OnTriggerEnter(Engine::Collider& other) {
    // Only entering counts (staying on the plate gives nothing); a re-entry before the object
    // goes gives the list again.
    const BaseHero* hero = HeroOfContact(other);
    if (hero == nullptr) {
        return;
    }
    // The buffs go to the run of the hero that touched the trigger.
    GameManager* run = hero->Run();
    if (run == nullptr) {
        Engine::Log::Error("BuffTriggerDispatcher: the hero touched a buff trigger outside a run");
        return;
    }
    const bool first = !spent_;
    spent_ = true;
    const std::string source = BuffOrigin::BuffTrigger;
    for (const BuffTriggerData& entry : buffData) {
        run->m_PlayerData().GetBuffValue(entry.buffKey, entry.value);
        if (!run->OnPlayerGetBuffItem.Empty()) {
            run->OnPlayerGetBuffItem.Invoke(source, entry.buffKey, entry.value);
        }
    }
    if (first) {
        destroyTask_ = DestroyObjectAfter(this, kDestroyDelay);
    }
}

}  // namespace Quarn::Game
