// BuffTriggerDispatcher: fixed buffs for the hero, once per trigger.
#include "run/buffs/BuffTriggerDispatcher.h"

#include "creatures/hero/BaseHero.h"
#include "engine/core/Log.h"
#include "run/GameManager.h"
#include "run/buffs/BuffOrigin.h"
#include "run/buffs/HeroContact.h"
#include "run/buffs/SpentTrigger.h"

namespace Quarn::Game {

void BuffTriggerDispatcher::OnTriggerEnter(Engine::Collider& other) {
    // Stay contacts and re-entries in the second before the object goes must not hand the
    // buffs out again.
    const BaseHero* hero = HeroOfContact(other);
    if (spent_ || hero == nullptr) {
        return;
    }
    // The buffs go to the run of the hero that touched the trigger.
    GameManager* run = hero->Run();
    if (run == nullptr) {
        Engine::Log::Error("BuffTriggerDispatcher: the hero touched a buff trigger outside a run");
        return;
    }
    spent_ = true;
    const std::string source = BuffOrigin::BuffTrigger;
    for (const BuffTriggerData& entry : buffData) {
        run->m_PlayerData().GetBuffValue(entry.buffKey, entry.value);
        if (!run->OnPlayerGetBuffItem.Empty()) {
            run->OnPlayerGetBuffItem.Invoke(source, entry.buffKey, entry.value);
        }
    }
    destroyTask_ = DestroyObjectAfter(this, kDestroyDelay);
}

}  // namespace Quarn::Game
