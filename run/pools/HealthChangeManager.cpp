/*
 * Forwards each text request to a TemplatePools, which calls InstallGiveBack on every object it
 * makes so that the text's AutoDestroy can return it to its pool.
 */
#include "run/pools/HealthChangeManager.h"

#include "engine/core/SceneObject.h"
#include "run/pools/AutoDestroy.h"

namespace Quarn::Game {

namespace {

// An object without an AutoDestroy is left with no action stored.
void InstallGiveBack(Engine::SceneObject& object, std::function<void()> giveBack) {
    if (auto* autoDestroy = object.GetComponent<AutoDestroy>()) {
        autoDestroy->SetDestroyAction(std::move(giveBack));
    }
}

}  // namespace

HealthChangeManager::HealthChangeManager() : textPool_("HealthChangeManager", &InstallGiveBack) {}

Engine::SceneObject* HealthChangeManager::GetText(const Engine::ObjectTemplate& objectTemplate,
                                                  Engine::SceneObject* root) {
    return textPool_.Get(GetWorld(), objectTemplate, root != nullptr ? root : Text3DRoot.Get());
}

}  // namespace Quarn::Game
