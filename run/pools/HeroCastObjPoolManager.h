// HeroCastObjPoolManager: the pools of the hero's arrows, pet shots and hit effects.
#pragma once

#include "engine/assets/ObjectTemplate.h"
#include "framework/singletons/InSceneSingleton.h"
#include "run/pools/TemplatePools.h"

namespace Quarn::Game {

/// One pool per template of the hero's cast objects (arrows, big arrows, pet shots and
/// effects, hit effects). A run scene singleton: it lives and dies with the run scene, and so
/// do its pools. Objects go back by themselves, through the destroy action installed on their
/// projectile (or, without one, their AutoDestroy) when they are made.
class HeroCastObjPoolManager : public Framework::InSceneSingleton<HeroCastObjPoolManager> {
public:
    HeroCastObjPoolManager();

    /// An active object of the template. The template's pool is made at its first request and
    /// makes every object of that template under that request's root; a later root is ignored.
    Engine::SceneObject* GetCastObj(const Engine::ObjectTemplate& objectTemplate,
                                    Engine::SceneObject* root);

    /// The pools by template key.
    const TemplatePools& heroCastObjPool() const { return heroCastObjPool_; }

private:
    TemplatePools heroCastObjPool_;
};

}  // namespace Quarn::Game
