// HealthChangeManager: the pools of the floating damage and heal numbers.
#pragma once

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "framework/singletons/InSceneSingleton.h"
#include "run/pools/TemplatePools.h"

namespace Quarn::Game {

/// One pool per number-text template, shown over enemies and the hero. A run scene singleton.
/// The texts end through their AutoDestroy, whose destroy action gives them back.
class HealthChangeManager : public Framework::InSceneSingleton<HealthChangeManager> {
public:
    HealthChangeManager();

    /// The default parent of new number texts (authored by the run scene).
    Engine::Ref<Engine::SceneObject> Text3DRoot;

    /// An active text of the template; its pool makes every object under the root of the
    /// template's first request, or under Text3DRoot when that root was none.
    Engine::SceneObject* GetText(const Engine::ObjectTemplate& objectTemplate,
                                 Engine::SceneObject* root);

    /// The pools by template key.
    const TemplatePools& textPool() const { return textPool_; }

private:
    TemplatePools textPool_;
};

}  // namespace Quarn::Game
