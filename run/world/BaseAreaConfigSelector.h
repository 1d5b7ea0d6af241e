// BaseAreaConfigSelector: picks every node's base-area asset.
#pragma once

#include "framework/vocab/GameMode.h"
#include "run/world/AreaConfigCatalog.h"
#include "run/world/AreaNode.h"

namespace Quarn::Game {

/// The last of the four selectors. For each node it takes the base-area rows of the node's
/// kind in the mode that cover the node's level, draws one by weight and gives the node the
/// row's asset; a node without a usable row keeps the fallback asset, with the reason logged.
class BaseAreaConfigSelector : public AreaConfigCatalog<AreaInteractItem> {
public:
    /// Chooses over the tree for the mode.
    void Generate(AreaTree& tree, Main::GameMode mode);
};

}  // namespace Quarn::Game
