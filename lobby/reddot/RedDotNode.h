// RedDotNode: one badge of the lobby's badge tree.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace Quarn::RedDot {

/// A named node that is lit when its own condition holds or any child is lit. A change of its
/// state is told to its callbacks and carried up to its parent, whose condition is evaluated
/// again. Parenthood is only what the manager records; the dots of a key mean nothing here.
class RedDotNode {
public:
    explicit RedDotNode(std::string key, std::function<bool()> condition = {})
        : Key(std::move(key)), condition(std::move(condition)) {}

    std::string Key;
    bool State = false;
    RedDotNode* Parent = nullptr;
    std::vector<RedDotNode*> children;
    Engine::Event<bool> onStateChanged;

    void AddChild(RedDotNode* child);
    void SetParent(RedDotNode* parent) { Parent = parent; }
    void SetCondition(std::function<bool()> newCondition) { condition = std::move(newCondition); }
    bool HasCondition() const { return static_cast<bool>(condition); }
    Engine::EventToken RegisterCallback(std::function<void(bool)> callback) {
        return onStateChanged.Add(std::move(callback));
    }
    void UnregisterCallback(Engine::EventToken token) { onStateChanged.Remove(token); }
    /// Evaluates this node and, while the state changes, its ancestors.
    void UpdateState();

private:
    std::function<bool()> condition;
};

}  // namespace Quarn::RedDot
