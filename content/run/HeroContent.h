// The hero's authored content: its configuration, body and arrow templates.
#pragma once

#include <memory>

#include "creatures/hero/HeroConfig.h"
#include "creatures/hero/HeroTable.h"
#include "engine/assets/ObjectTemplate.h"

namespace Quarn::Content {

/// The templates of the hero's shots: the normal arrow and the big arrow of a volley.
const Engine::ObjectTemplate& ArrowTemplate();
const Engine::ObjectTemplate& BigArrowTemplate();
/// The hero's configuration: a normal attack that shoots arrows at the target, and the sword
/// skill whose flying swords follow the sheet's unit count. Shared and never changed.
std::shared_ptr<const Creature::Hero::HeroConfig> HeroConfigAsset();
/// The hero table: its developers' hero (DebugHero) is the hero's configuration with the
/// throwing axe besides, the one hero that carries every weapon.
std::shared_ptr<const Creature::Hero::HeroTable> HeroTableAsset();
/// The hero's body: a tall blue block with a trigger ball that feels enemies touching it.
const Engine::ObjectTemplate& HeroTemplate();

}  // namespace Quarn::Content
