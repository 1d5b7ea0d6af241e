// AreaNode: one node of the chapter's area tree.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Quarn::Game {

// First version: only what the run manager reads so far.
class AreaNode {
public:
    /// "{layer}_{index}", the layer from 1 and the index in the layer from 0.
    std::string ID;
    /// Ids of the nodes this one leads to; none or empty at the chapter's last node.
    std::shared_ptr<std::vector<std::string>> NextNodeIDList;
};

}  // namespace Quarn::Game
