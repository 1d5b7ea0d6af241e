// SpentTrigger: the delayed destruction of map triggers.
#include "run/buffs/SpentTrigger.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace Quarn::Game {

Engine::Task<void> DestroyObjectAfter(Engine::Component* owner, float seconds) {
    auto wait = Engine::Delay(seconds, Engine::TimeMode::Scaled).Quietly();
    if (!co_await wait) {
        co_return;  // the object went first
    }
    owner->GetSceneObject().Destroy();
}

}  // namespace Quarn::Game
