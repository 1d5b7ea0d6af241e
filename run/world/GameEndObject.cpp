#include "run/world/GameEndObject.h"

#include "creatures/hero/BaseHero.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "run/GameManager.h"

namespace Quarn::Game {

void GameEndObject::OnTriggerEnter(Engine::Collider& other) {
    const BaseHero* hero = other.GetSceneObject().GetComponent<BaseHero>();
    if (ended_ || hero == nullptr) {
        return;
    }
    ended_ = true;
    // The last boss's death may already have ended the hero's run: a chapter ends with one
    // "Victory".
    if (const GameManager* run = hero->Run(); run != nullptr && run->IsGameFinished()) {
        return;
    }
    Bus::Send<Bus::Victory>(true);
}

}  // namespace Quarn::Game
