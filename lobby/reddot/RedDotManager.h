// RedDotManager: owns the lobby's badge tree and re-evaluates queued keys once per frame.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/attributes/PlayerAttributeWithLog.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/singletons/GlobalSingleton.h"
#include "lobby/reddot/RedDotNode.h"

namespace Quarn::RedDot {

/// The app-wide badge tree. Keys queued by "UpdateRedDot" (each once per frame, in the order
/// queued) have their subtree re-evaluated at the manager's next frame, children before their
/// parents; changes climb to the ancestors through the nodes themselves. Nodes are never
/// removed. A global manager; main thread only.
class RedDotManager : public Framework::GlobalSingleton<RedDotManager> {
public:
    /// The node of key, made when missing; a given condition replaces the node's (none keeps
    /// it). A node without a parent is linked under parentKey when that node exists already.
    RedDotNode* RegisterNode(const std::string& key, std::function<bool()> condition,
                             const std::string& parentKey);
    /// The node of key; a new one without condition or parent when missing.
    RedDotNode* TryGetRegisterNode(const std::string& key);
    /// Queues a key for the next frame (ignored when already queued).
    void Queue(const std::string& key);
    /// Queues key at every update of the attribute from now on (each call binds once more).
    void Bind(const std::string& key, Framework::PlayerAttributeWithLog<std::int64_t>& attribute);
    /// For rules that bind a save record's attributes once per record: true the first time a
    /// record (its keeper and generation) is named in this app run, false after.
    bool FirstBindingOf(const void* keeper, std::uint64_t generation);
    /// Re-evaluates the whole tree now.
    void UpdateAll();
    /// The stored state of the node; false when there is none.
    bool GetNodeState(const std::string& key) const;
    /// Whether the lobby's tree was registered in this app run (it is registered once).
    bool lobbyTreeRegistered = false;
    /// The keys waiting for the next frame, in order.
    const std::vector<std::string>& QueuedKeys() const { return updateNodeKey; }

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void OnUpdateRedDot(Event::EventArgs& args);
    static void UpdateNodeRecursively(std::vector<RedDotNode*>& list, RedDotNode* node);

    std::map<std::string, std::unique_ptr<RedDotNode>, std::less<>> nodes;
    std::vector<RedDotNode*> nodeOrder;  // the nodes in the order made
    std::vector<std::string> updateNodeKey;
    const void* boundKeeper_ = nullptr;
    std::uint64_t boundGeneration_ = 0;

    // The bus handlers it hears, removed with it.
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::RedDot
