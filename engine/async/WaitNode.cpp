#include "engine/async/WaitNode.h"

#include "engine/async/WaitEnd.h"

namespace Engine {
namespace detail {
namespace {

// The spare nodes of one thread. A node released after its thread's list is gone (by an
// object torn down at the thread's exit) is freed instead.
struct SpareNodes {
    WaitNode* first = nullptr;
    ~SpareNodes();
};

thread_local bool spareNodesGone = false;  // trivially destructible: readable to the end

SpareNodes& Spares() {
    thread_local SpareNodes spares;
    return spares;
}

}  // namespace

SpareNodes::~SpareNodes() {
    spareNodesGone = true;
    while (first != nullptr) {
        delete std::exchange(first, first->nextSpare_);
    }
}

WaitNodePtr WaitNodePtr::Make() {
    WaitNode* node = nullptr;
    if (!spareNodesGone) {
        SpareNodes& spares = Spares();
        if (spares.first != nullptr) {
            node = std::exchange(spares.first, spares.first->nextSpare_);
            node->nextSpare_ = nullptr;
        }
    }
    if (node == nullptr) {
        node = new WaitNode();
    }
    return WaitNodePtr(node);
}

void WaitNodePtr::Recycle(WaitNode* node) noexcept {
    // Whatever the wait captured goes now, as it went with the node before: its predicate,
    // its callbacks, its error and its registrations on the tokens.
    ReleaseRegistrations(*node);
    node->predicate = nullptr;
    node->detach = nullptr;
    if (node->error) {
        node->error = nullptr;  // an empty one is left as it is: its release is a library call
    }
    node->handle = {};
    node->finished = false;
    node->cancelled = false;
    node->resumed = false;
    if (spareNodesGone) {
        delete node;
        return;
    }
    SpareNodes& spares = Spares();
    node->nextSpare_ = spares.first;
    spares.first = node;
}

}  // namespace detail
}  // namespace Engine
