// NPCTrigger: the title and the single meeting of a run character.
#include "run/npc/NPCTrigger.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "framework/text/QuarnLocalization.h"
#include "run/buffs/HeroContact.h"
#include "run/buffs/SpentTrigger.h"

namespace Quarn::Game {

void NPCTrigger::OnStart() {
    if (Engine::Text* title = titleTMP.Get(); title != nullptr && !titleStr.empty()) {
        title->SetText(Localization::QuarnLocalization::Get(titleStr));
    }
}

void NPCTrigger::OnTriggerEnter(Engine::Collider& other) {
    // The collider goes off below, but other contacts found in the same physics step are
    // still delivered: the flag keeps the meeting to one.
    if (spent_ || !IsHeroContact(other)) {
        return;
    }
    spent_ = true;
    Announce();
    if (auto* volume = GetSceneObject().GetComponent<Engine::Collider>()) {
        volume->SetEnabled(false);
    }
    destroyTask_ = DestroyObjectAfter(this, kDestroyDelay);
}

}  // namespace Quarn::Game
