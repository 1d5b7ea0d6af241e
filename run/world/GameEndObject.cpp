#include "run/world/GameEndObject.h"

#include "creatures/hero/BaseHero.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"

namespace Quarn::Game {

void GameEndObject::OnTriggerEnter(Engine::Collider& other) {
    if (ended_ || other.GetSceneObject().GetComponent<BaseHero>() == nullptr) {
        return;
    }
    ended_ = true;
    Bus::Send<Bus::Victory>(true);
}

}  // namespace Quarn::Game
