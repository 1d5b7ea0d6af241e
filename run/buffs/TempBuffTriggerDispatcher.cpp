// TempBuffTriggerDispatcher: timed buffs for the hero, once per trigger.
#include "run/buffs/TempBuffTriggerDispatcher.h"

#include "engine/core/Log.h"
#include "run/buffs/HeroContact.h"
#include "run/buffs/SpentTrigger.h"
#include "run/buffs/TempBuffManager.h"

namespace Quarn::Game {

// On the hero's first touch, passes each entry of the list to the timed-buff manager and starts
// the delayed destruction of its own object. The spent flag turns away further touches during that
// delay.
void TempBuffTriggerDispatcher::OnTriggerEnter(Engine::Collider& other) {
    if (spent_ || !IsHeroContact(other)) {
        return;
    }
    TempBuffManager* buffs = TempBuffManager::Instance();
    if (buffs == nullptr) {
        Engine::Log::Error("TempBuffTriggerDispatcher: the hero touched a trigger outside a run");
        return;
    }
    // Set only once a manager is found, so a touch without one does not use up the trigger.
    spent_ = true;
    for (const TempBuffTriggerData& entry : buffData) {
        buffs->AddBuff(kSource, entry.key, entry.value, entry.existTime, false);
    }
    destroyTask_ = DestroyObjectAfter(this, kDestroyDelay);
}

}  // namespace Quarn::Game
