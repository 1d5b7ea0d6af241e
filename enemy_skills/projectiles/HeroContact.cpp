// HeroContact: how an enemy projectile recognises the hero it touched and hurts it.
#include "enemy_skills/projectiles/HeroContact.h"

#include <cstdint>

#include "creatures/hero/BaseHero.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "run/GameManager.h"
#include "run/formula/GameFormula.h"

namespace Quarn::Game::EnemyShot {

BaseHero* HeroOf(Engine::Collider& touched) {
    Engine::SceneObject& object = touched.GetSceneObject();
    if (auto* hero = object.GetComponent<BaseHero>()) {
        return hero;
    }
    return object.GetComponentInParent<BaseHero>();
}

void HurtHero(BaseHero& hero, float damage) {
    // Reckoned by the hero's run against its sheet; outside a run the hero loses nothing.
    GameManager* run = hero.Run();
    const std::int64_t hurt =
        run != nullptr ? run->Formula().GetMonsterDmgToPlayer(nullptr, damage) : 0;
    hero.OnHealthValueChange.Invoke(nullptr, DamageOrigin::EnemyAttack, -hurt, false, false);
}

BaseHero* HurtHeroLogged(Engine::Collider& touched, float damage, const std::string& shotName) {
    BaseHero* hero = HeroOf(touched);
    if (hero == nullptr) {
        Engine::Log::Error("[Projectile] hit something but not valid target.");
        return nullptr;
    }
    Engine::Log::Info("[EnemyProjectile] hit hero cause {} damage, {}", damage, shotName);
    HurtHero(*hero, damage);
    return hero;
}

}  // namespace Quarn::Game::EnemyShot
