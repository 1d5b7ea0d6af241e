// FeedbackManager: camera shake and slow motion of the run.
#pragma once

#include "engine/core/Component.h"

namespace Quarn::Game {

// First version: only what the run manager calls so far.
class FeedbackManager : public Engine::Component {
public:
    virtual void Init() {}
};

}  // namespace Quarn::Game
