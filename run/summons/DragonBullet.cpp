// DragonBullet: the dragon's bullet hurting the first enemy it touches.
#include "run/summons/DragonBullet.h"

#include "creatures/enemy/BaseEnemy.h"
#include "engine/physics/Collider.h"

namespace Quarn::Game {

void DragonBullet::OnContact(Engine::Collider& other) {
    BaseEnemy* enemy = EnemyOf(other);
    if (enemy == nullptr || enemy->IsDead()) {
        return;
    }
    if (damage > 0) {
        enemy->OnHealthValueChange.Invoke(this, damageOrigin(), -damage, false, false);
    }
    DestroyProjectile();
}

}  // namespace Quarn::Game
