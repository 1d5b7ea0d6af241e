// ThunderStrikeSupport: what the two thunder levels share: their pending strikes and effects.
#include "scrolls/chains/ThunderStrikeSupport.h"

#include <glm/gtc/quaternion.hpp>

#include "creatures/enemy/BaseEnemy.h"
#include "run/pools/EffectPoolManager.h"

namespace Quarn::Game {

// Tests whether an enemy may be struck, and spawns a short-lived strike effect through the shared
// effect pool.
bool StrikableEnemy(const BaseEnemy* enemy) {
    return enemy != nullptr && enemy->IsActiveAndEnabled() && !enemy->IsDead();
}

void ShowStrikeEffect(const Engine::ObjectTemplate& effect, const glm::vec3& at,
                      Engine::SceneObject* parent) {
    // The pool's existence is checked before Instance() is called, so a strike without a pool just
    // shows nothing.
    if (!effect.IsValid() || !Effect::EffectPoolManager::IsExist()) {
        return;
    }
    Effect::EffectPoolManager* pool = Effect::EffectPoolManager::Instance();
    if (!pool->isVFXOn) {
        return;
    }
    const glm::vec3 raised = at + glm::vec3(0.0f, 0.01f, 0.0f);
    if (Engine::SceneObject* shown =
            pool->Spawn(effect, raised, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), parent)) {
        // Spawn may give null; an object it does give goes back to the pool after one second.
        pool->Despawn(shown, 1.0f);
    }
}

}  // namespace Quarn::Game
