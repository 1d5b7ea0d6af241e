// SpentTrigger: the end of a map trigger that has done its work.
#pragma once

#include "engine/async/Task.h"

namespace Engine {
class Component;
}

namespace Quarn::Game {

/// Destroys the component's object after seconds of game time (so a paused game keeps it);
/// ends quietly when the object goes first. Owned by the component.
Engine::Task<void> DestroyObjectAfter(Engine::Component* owner, float seconds);

}  // namespace Quarn::Game
