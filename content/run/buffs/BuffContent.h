// BuffContent: the map's buff triggers and the hero's timed-buff effects.
#pragma once

#include "engine/assets/ObjectTemplate.h"

namespace Engine {
class SceneObject;
class TemplateRegistry;
}  // namespace Engine

namespace Quarn::Game {
class TempBuffEffectController;
}  // namespace Quarn::Game

namespace Quarn::Content {

/// Zone keys of the map's buff triggers, placed along paths by the area content.
inline constexpr const char* kHasteTriggerKey = "TempBuffTrigger_Haste";
inline constexpr const char* kVigourTriggerKey = "BuffTrigger_Vigour";

/// A timed-buff trigger: quicker arrows for a while, its label floating above it.
Engine::ObjectTemplate HasteTriggerTemplate();
/// A buff trigger: more health for the rest of the run.
Engine::ObjectTemplate VigourTriggerTemplate();

/// Registers the effect templates of the timed buffs (the revive shield's bubble, the haste's
/// glow) and puts the effect controller on the hero's node, showing them while their buffs run.
Game::TempBuffEffectController& BuildTempBuffEffects(Engine::SceneObject& heroNode,
                                                     Engine::TemplateRegistry* templates);

}  // namespace Quarn::Content
