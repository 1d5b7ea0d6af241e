// The authored weapons beside the bow: flying swords, the throwing axe and the six upgrade
// skills.
#pragma once

#include <memory>

#include "engine/assets/ObjectTemplate.h"

namespace Quarn::Skill {
class PassiveSkillContainer;
class SkillConfig;
}  // namespace Quarn::Skill

namespace Quarn::Content {

/// A flying sword: a trigger blade that floats beside the hero, with its cooldown fill and
/// charge effects.
const Engine::ObjectTemplate& FlySwordTemplate();
/// The big flying sword: larger, gold, with the big-sword events.
const Engine::ObjectTemplate& BigFlySwordTemplate();
/// The sword's hit flash, which ends by itself.
const Engine::ObjectTemplate& SwordHitFxTemplate();
/// The spark of an arrow's hit; pooled, it gives itself back when it fades.
const Engine::ObjectTemplate& ArrowHitFxTemplate();
/// A throwing axe that turns back after a short outward flight.
const Engine::ObjectTemplate& AxeTemplate();
/// The flash at the hero's feet when it catches an axe; pooled, it gives itself back.
const Engine::ObjectTemplate& AxeCatchFxTemplate();
/// The axe's drop-point outline on the ground.
const Engine::ObjectTemplate& AxeDropPointTemplate();
/// The axe skill: a two-second cooldown, spending an axe in hand per throw.
std::shared_ptr<const Skill::SkillConfig> AxeSkillConfigAsset();
/// The six upgrade skills (their timed boosts), looked up by name.
std::shared_ptr<const Skill::PassiveSkillContainer> UpgradeSkillContainer();

}  // namespace Quarn::Content
