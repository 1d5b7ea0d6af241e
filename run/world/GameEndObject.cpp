#include "run/world/GameEndObject.h"

#include "creatures/hero/BaseHero.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "run/GameManager.h"

namespace Quarn::Game {

void GameEndObject::OnTriggerEnter(Engine::Collider& other) {
    if (ended_ || other.GetSceneObject().GetComponent<BaseHero>() == nullptr) {
        return;
    }
    ended_ = true;
    // The last boss's death may already have ended the run: a chapter ends with one "Victory".
    if (GameManager::IsExist() && GameManager::Instance()->IsGameFinished()) {
        return;
    }
    Bus::Send<Bus::Victory>(true);
}

}  // namespace Quarn::Game
