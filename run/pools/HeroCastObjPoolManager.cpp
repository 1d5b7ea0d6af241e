/*
 * Forwards each request for a cast object to a TemplatePools and decides, through InstallGiveBack,
 * which component of a new object keeps its give-back action.
 */
#include "run/pools/HeroCastObjPoolManager.h"

#include "engine/core/SceneObject.h"
#include "run/pools/AutoDestroy.h"
#include "run/weapons/Projectile.h"

namespace Quarn::Game {

namespace {

// A projectile ends through its own destroy action; anything else through its AutoDestroy.
void InstallGiveBack(Engine::SceneObject& object, std::function<void()> giveBack) {
    // With both components present the projectile alone gets the action; the AutoDestroy gets none
    // here, and without one its ending destroys the object.
    if (auto* projectile = object.GetComponent<Projectile>()) {
        projectile->SetDestroyAction(std::move(giveBack));
    } else if (auto* autoDestroy = object.GetComponent<AutoDestroy>()) {
        autoDestroy->SetDestroyAction(std::move(giveBack));
    }
}

}  // namespace

HeroCastObjPoolManager::HeroCastObjPoolManager()
    : heroCastObjPool_("HeroCastObjPoolManager", &InstallGiveBack) {}

Engine::SceneObject* HeroCastObjPoolManager::GetCastObj(
    const Engine::ObjectTemplate& objectTemplate, Engine::SceneObject* root) {
    return heroCastObjPool_.Get(GetWorld(), objectTemplate, root);
}

}  // namespace Quarn::Game
