// RedDotNode: one badge of the lobby's badge tree.
#include "lobby/reddot/RedDotNode.h"

#include <algorithm>

namespace Quarn::RedDot {

void RedDotNode::AddChild(RedDotNode* child) {
    if (child != nullptr) {
        children.push_back(child);
    }
}

void RedDotNode::UpdateState() {
    for (RedDotNode* node = this; node != nullptr; node = node->Parent) {
        // The own condition always runs, also when a child already lights the node: conditions
        // may refresh what they read.
        const bool own = node->condition ? node->condition() : false;
        const bool lit = own || std::any_of(node->children.begin(), node->children.end(),
                                            [](const RedDotNode* c) { return c->State; });
        if (lit == node->State) {
            return;
        }
        node->State = lit;
        node->onStateChanged.Invoke(lit);
    }
}

}  // namespace Quarn::RedDot
