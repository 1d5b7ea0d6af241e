// TempBuffEffectController: the hero's visual effects of active timed buffs.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "run/RunForward.h"
#include "run/buffs/TempBuffConfig.h"
#include "run/buffs/TempBuffManager.h"

namespace Engine {
class SceneObject;
class TemplateRegistry;
}  // namespace Engine

namespace Quarn::Game {

/// Shows an effect on the hero while a timed buff of an ability key is active: the first buff
/// of a key creates the key's effect from the configuration under tempBuffRoot, later ones
/// activate it again, and undoing a buff of the key hides it. Effects are keyed by ability key
/// alone, so two sources of one key share one effect and undoing either hides it. A restart
/// hides them all. Without a template for a key no effect is shown.
class TempBuffEffectController : public Engine::Component {
public:
    /// The run whose restart hides every effect, handed in by its maker before the first frame.
    Engine::Ref<GameManager> gameManager;
    std::shared_ptr<const TempBuffConfig> config;
    Engine::Ref<Engine::SceneObject> tempBuffRoot;
    /// Where the effect templates are registered (none: no effects).
    Engine::TemplateRegistry* templates = nullptr;

    /// The effect object made for each key (destroyed ones read as null).
    const std::map<std::string, Engine::Ref<Engine::SceneObject>, std::less<>>& BuffEffectDict()
        const {
        return buffEffectDict;
    }

    void ShowBuff(const TempBuffManager::TempBuffPtr& buff);
    void ClearBuff(const std::string& source, const std::string& key);
    /// Hides every effect.
    void OnRestart();

    void OnStart() override;
    void OnDestroy() override;

private:
    std::map<std::string, Engine::Ref<Engine::SceneObject>, std::less<>> buffEffectDict;
};

}  // namespace Quarn::Game
