// TimedBuffContent: the timed buffs' effects on the hero and the buff triggers of the map.
#pragma once

namespace Engine {
class SceneObject;
class TemplateRegistry;
}  // namespace Engine
namespace Quarn::Game {
struct AreaContentCatalog;
class GameManager;
class WorldGenerator;
}  // namespace Quarn::Game

namespace Quarn::Content {

/// Zone-template keys of the map's buff triggers.
inline constexpr const char* kAttackSpeedTriggerKey = "TempBuffTrigger_AttackSpeed";
inline constexpr const char* kShieldTriggerKey = "TempBuffTrigger_Shield";
inline constexpr const char* kStrengthTriggerKey = "BuffTrigger_Strength";

/// Puts the timed buffs' effect controller under the hero node, with an effect (registered in
/// templates) for each ability key a map trigger or the revive shield gives.
void AddTimedBuffEffects(Engine::SceneObject& heroNode, Game::GameManager& run,
                         Engine::TemplateRegistry* templates);

/// Lays buff triggers on some of the path areas: a timed attack-speed gate, a timed shield and
/// a lasting damage gate, each labelled with what it gives.
void AuthorMapBuffTriggers(Game::AreaContentCatalog& areas);

/// Gives the world the triggers' templates under the keys above.
void AddMapBuffTriggerTemplates(Game::WorldGenerator& world);

}  // namespace Quarn::Content
