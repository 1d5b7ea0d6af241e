// ThunderEffectContent: the strike effects of the thunder arrow and thunder sword chains.
#pragma once

#include "engine/assets/ObjectTemplate.h"

namespace Quarn::Game {
class ScrollContainer;
}

namespace Quarn::Content {

/// A thunder strike on one enemy: a bright bolt from the sky with a flash on the ground. The
/// strikes take it from the run's effect pool and hand it back after a second.
const Engine::ObjectTemplate& ThunderStrikeFxTemplate();
/// The red thunder of critical arrow hits: the same, red and wider.
const Engine::ObjectTemplate& RedThunderStrikeFxTemplate();
/// The thunder sword's strike: the bolt in the swords' blue.
const Engine::ObjectTemplate& ThunderSwordStrikeFxTemplate();

/// Gives the catalogue's thunder levels their strike effects (a level that already has one
/// keeps it). The level assets are shared by every run, so giving them twice changes nothing.
void AuthorThunderEffects(const Game::ScrollContainer* catalogue);

}  // namespace Quarn::Content
