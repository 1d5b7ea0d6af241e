// EventTypeSelector: fixed event layers and the level-dependent draw of the other nodes.
#include "run/world/EventTypeSelector.h"

namespace Quarn::Game {

namespace {

// Nodes up to this level draw among the early kinds only (no elite bosses).
constexpr std::int32_t kEarlyLevels = 10;

void SetAll(std::vector<AreaNode>& layer, EventType type) {
    for (AreaNode& node : layer) {
        node.EventType = type;
    }
}

}  // namespace

void EventTypeSelector::Generate(AreaTree& tree, Main::GameMode mode) {
    if (mode >= Main::GameMode::Sub1 && mode <= Main::GameMode::Sub4) {
        SetSingleNodeEvent(tree, mode);
    } else if (mode == Main::GameMode::Main) {
        SetChallengeTowerEvent(tree);
    } else {
        SetStoryEvents(tree);
    }
}

void EventTypeSelector::SetSingleNodeEvent(AreaTree& tree, Main::GameMode mode) {
    if (tree.empty() || tree.front().empty()) {
        return;
    }
    // The challenge events follow the order of the modes, so the distance from Sub1 carries over:
    // Sub3 is 2 past Sub1 and gives Challenge_Sub3. Both enums must keep these values consecutive.
    const int offset = static_cast<int>(mode) - static_cast<int>(Main::GameMode::Sub1);
    tree.front().front().EventType =
        static_cast<EventType>(static_cast<int>(EventType::Challenge_Sub1) + offset);
}

void EventTypeSelector::SetChallengeTowerEvent(AreaTree& tree) {
    for (std::vector<AreaNode>& layer : tree) {
        SetAll(layer, EventType::Challenge_Main);
    }
}

// Works in two passes: the first places the fixed events by layer, the second draws for whatever
// is still Undefined. The second must come last, or it would leave no undecided nodes beside a
// merchant or devil to tell apart.
void EventTypeSelector::SetStoryEvents(AreaTree& tree) {
    Engine::Random& random = Rng();
    for (std::size_t k = 0; k < tree.size(); ++k) {
        std::vector<AreaNode>& layer = tree[k];
        if (layer.empty()) {
            continue;
        }
        const int width = static_cast<int>(layer.size());
        // The last digit of the layer number counted from 1: k = 7 is layer 8 and gives 8, k = 9
        // is layer 10 and gives 0.
        const std::size_t b = (k + 1) % 10;
        // Tested before the digit, because layer 1 also has b == 1 and would otherwise become a
        // blacksmith layer.
        if (k == 0) {
            layer.front().EventType = EventType::BossNormal;
        } else if (b == 8) {
            // Only one node of the layer becomes the merchant; its neighbours are left for the
            // second pass.
            layer[static_cast<std::size_t>(random.Range(0, width))].EventType = EventType::Merchant;
        } else if (b == 1) {
            SetAll(layer, EventType::BlackSmith);
        } else if (b == 0) {
            SetAll(layer, EventType::BossLevel);
        } else if (b == 6) {
            // Layers 6 and 16 get a devil on 60 of 100 draws; from layer 26 on the first test
            // settles it and that draw is skipped.
            if (k >= 20 || random.Range(0, 100) < 60) {
                layer[static_cast<std::size_t>(random.Range(0, width))].EventType =
                    EventType::Devil;
            }
        }
    }
    for (std::vector<AreaNode>& layer : tree) {
        for (AreaNode& node : layer) {
            if (node.EventType == EventType::Undefined) {
                SetNodeEventByLevel(node);
            }
        }
    }
}

void EventTypeSelector::SetNodeEventByLevel(AreaNode& node) {
    const int r = Rng().Range(0, 100);
    if (node.Level <= kEarlyLevels) {
        // The limits are cumulative: 7 values of 100 give MassiveEnemy, the next 5 ChestEnemy and
        // the other 88 BossNormal.
        node.EventType = r < 7    ? EventType::MassiveEnemy
                         : r < 12 ? EventType::ChestEnemy
                                  : EventType::BossNormal;
        return;
    }
    // Above the early levels the shares are 20, 7, 5 and 68.
    node.EventType = r < 20   ? EventType::BossElite
                     : r < 27 ? EventType::MassiveEnemy
                     : r < 32 ? EventType::ChestEnemy
                              : EventType::BossNormal;
}

EventType EventTypeSelector::GetRandomAreaType() {
    std::int64_t sum = 0;
    for (const AreaTypeWeightData& entry : weightData) {
        sum += entry.weight;
    }
    if (weightData.empty()) {
        return EventType::Undefined;
    }
    // The + 1 makes the sum itself drawable, since the upper bound is exclusive. With weights 1
    // and 3 the draw is 0 to 4: 0 and 1 pick the first entry, 2 to 4 the second.
    const auto draw = static_cast<std::int64_t>(Rng().Range(0, static_cast<int>(sum) + 1));
    std::int64_t running = 0;
    for (const AreaTypeWeightData& entry : weightData) {
        running += entry.weight;
        if (running >= draw) {
            return entry.type;
        }
    }
    return weightData.back().type;
}

}  // namespace Quarn::Game
