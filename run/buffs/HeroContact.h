// HeroContact: whether a trigger contact is the hero's.
#pragma once

#include "run/RunForward.h"

namespace Engine {
class Collider;
}

namespace Quarn::Game {

/// Map triggers act only on the hero: a contact counts when the touching collider's object, or
/// the object of the body it is attached to, carries the hero component.
bool IsHeroContact(const Engine::Collider& other);
/// The hero of such a contact, or null.
BaseHero* HeroOfContact(const Engine::Collider& other);

}  // namespace Quarn::Game
