// HeroContact: how an enemy projectile recognises the hero it touched and hurts it.
#pragma once

#include <string>

#include "run/RunForward.h"

namespace Engine {
class Collider;
}  // namespace Engine

namespace Quarn::Game::EnemyShot {

/// The hero that carries the touched volume (on its object or above it), or null.
BaseHero* HeroOf(Engine::Collider& touched);

/// Hurts the hero by a projectile's damage: the monster damage formula (the hero's defence)
/// through the hero's health channel, as an enemy attack, never critical.
void HurtHero(BaseHero& hero, float damage);

/// A contact as the logged shots take it: the hero is named in the log and hurt; anything else
/// is logged as a content fault and hurts nobody. The hero, or null.
BaseHero* HurtHeroLogged(Engine::Collider& touched, float damage, const std::string& shotName);

}  // namespace Quarn::Game::EnemyShot
