// RedDotManager: owns the lobby's badge tree and re-evaluates queued keys once per frame.
#include "lobby/reddot/RedDotManager.h"

#include <algorithm>
#include <any>

#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"

namespace Quarn::RedDot {

// Keeps the badge nodes by key and turns change notices into at most one queued entry per key
// until the next frame. Rules register nodes with conditions, badges fetch the same nodes by key,
// and bus events or bound attributes only queue; OnUpdate then evaluates the queued subtrees.
// Registration may come from either side first, since a later call can still supply a missing
// condition or parent.
RedDotNode* RedDotManager::RegisterNode(const std::string& key, std::function<bool()> condition,
                                        const std::string& parentKey) {
    RedDotNode* node = nullptr;
    if (auto found = nodes.find(key); found != nodes.end()) {
        node = found->second.get();
        if (condition) {
            node->SetCondition(std::move(condition));
        }
    } else {
        // The map owns the node, while nodeOrder, Parent and children hold plain pointers to it;
        // these stay valid because no entry is ever erased.
        auto made = std::make_unique<RedDotNode>(key, std::move(condition));
        node = made.get();
        nodes.emplace(key, std::move(made));
        nodeOrder.push_back(node);
    }
    // The first parent wins, and a parent not yet registered is skipped without being remembered,
    // so parents must be registered before their children. Both directions are set together:
    // children for the walk down, Parent for the climb in UpdateState.
    if (!parentKey.empty() && node->Parent == nullptr) {
        if (auto parent = nodes.find(parentKey);
            parent != nodes.end() && parent->second.get() != node) {
            parent->second->AddChild(node);
            node->SetParent(parent->second.get());
        }
    }
    return node;
}

RedDotNode* RedDotManager::TryGetRegisterNode(const std::string& key) {
    return RegisterNode(key, {}, "");
}

void RedDotManager::Bind(const std::string& key,
                         Framework::PlayerAttributeWithLog<std::int64_t>& attribute) {
    // Through the instance: the attribute may outlive this manager at the app's end.
    attribute.OnValueUpdated.Add([key](std::int64_t) {
        if (RedDotManager::IsExist()) {
            RedDotManager::Instance()->Queue(key);
        }
    });
}

// Compares with the last remembered pair only: (A,1), (A,1), (A,2) gives true, false, true.
bool RedDotManager::FirstBindingOf(const void* keeper, std::uint64_t generation) {
    if (keeper == boundKeeper_ && generation == boundGeneration_) {
        return false;
    }
    boundKeeper_ = keeper;
    boundGeneration_ = generation;
    return true;
}

void RedDotManager::Queue(const std::string& key) {
    if (std::find(updateNodeKey.begin(), updateNodeKey.end(), key) == updateNodeKey.end()) {
        updateNodeKey.push_back(key);
    }
}

void RedDotManager::OnUpdateRedDot(Event::EventArgs& args) {
    // The pointer form of any_cast yields null on another type instead of throwing, so a payload
    // that is not exactly a std::string is ignored.
    const auto* key = args.empty() ? nullptr : std::any_cast<std::string>(&args[0]);
    if (key != nullptr) {
        Queue(*key);
    }
}

void RedDotManager::UpdateNodeRecursively(std::vector<RedDotNode*>& list, RedDotNode* node) {
    for (RedDotNode* child : node->children) {
        UpdateNodeRecursively(list, child);
    }
    // UpdateAll reaches a child both through its parent and on its own; the check keeps the first,
    // deeper position, so children still precede parents.
    if (std::find(list.begin(), list.end(), node) == list.end()) {
        list.push_back(node);
    }
}

void RedDotManager::UpdateAll() {
    std::vector<RedDotNode*> list;
    for (RedDotNode* node : nodeOrder) {
        UpdateNodeRecursively(list, node);
    }
    for (RedDotNode* node : list) {
        node->UpdateState();
    }
}

bool RedDotManager::GetNodeState(const std::string& key) const {
    auto found = nodes.find(key);
    return found != nodes.end() && found->second->State;
}

void RedDotManager::OnCreate() {
    Framework::GlobalSingleton<RedDotManager>::OnCreate();
    // At creation rather than at the first frame: a key queued by the code that made the
    // manager on first use must not be lost.
    subscriptions_.Add(Bus::Subscribe<Bus::UpdateRedDot>(this, &RedDotManager::OnUpdateRedDot));
}

void RedDotManager::OnUpdate() {
    // Keys queued by a condition or callback during this pass wait for the next frame.
    std::vector<std::string> keys;
    keys.swap(updateNodeKey);
    for (const std::string& key : keys) {
        auto found = nodes.find(key);
        // A queued key without a node is dropped, not kept for a later frame.
        if (found == nodes.end()) {
            continue;
        }
        std::vector<RedDotNode*> list;
        UpdateNodeRecursively(list, found->second.get());
        for (RedDotNode* node : list) {
            node->UpdateState();
        }
    }
}

void RedDotManager::OnDestroy() {
    subscriptions_.Clear();
}

}  // namespace Quarn::RedDot
