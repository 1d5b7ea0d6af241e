// BaseAreaTypeSelector: decides the kind of path (normal, mixed, elite) before every event.
#pragma once

#include "framework/vocab/GameMode.h"
#include "run/world/AreaNode.h"
#include "run/world/AreaSelectorBase.h"

namespace Quarn::Game {

/// The third of the four selectors. Challenge trees are all Normal; in a story chapter whole
/// layers turn Mix or Elite by layer band and by draws, so the path grows harder deeper in.
class BaseAreaTypeSelector : public AreaSelectorBase {
public:
    /// Gives every node of the tree its base-area kind for the mode.
    void Generate(AreaTree& tree, Main::GameMode mode);
};

}  // namespace Quarn::Game
