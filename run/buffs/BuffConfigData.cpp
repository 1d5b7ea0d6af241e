// BuffConfigData: the weighted draws of the random buffs.
#include "run/buffs/BuffConfigData.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "run/GameManager.h"
#include "run/PlayerData.h"

namespace Quarn::Game {

// Draws random buffs by weight from its own copy of a table. A draw sums the weights of the rows
// within their limits, takes a number below that sum, lets Walk turn it into a row and then draws
// one of that row's values the same way. The sum and the walk have to leave out the same rows, or
// the number no longer fits them.
BuffConfigData::BuffConfigData(const BuffConfig& config)
    : RefreshCost(config.RefreshCost), buffList(config.buffList) {}

Engine::Random& BuffConfigData::Source() {
    if (random != nullptr) {
        return *random;
    }
    if (!fallbackNoted_) {
        fallbackNoted_ = true;
        Engine::Log::Error("BuffConfigData: a draw without a random source; using a fixed seed");
    }
    return fallback_;
}

PlayerData* BuffConfigData::Sheet() {
    if (playerData != nullptr) {
        return playerData;
    }
    // Looked up on each call, so once the run is gone the limits simply stop applying.
    GameManager* run = gameManager.Get();
    return run != nullptr ? &run->m_PlayerData() : nullptr;
}

bool BuffConfigData::IsOutOfLimit(const BuffKeyData& row) {
    if (row.limit <= 0) {
        return false;
    }
    PlayerData* sheet = Sheet();
    if (sheet == nullptr) {
        return false;
    }
    try {
        // Reaching the limit is enough: with limit 3, an attribute of 2 keeps the row and 3
        // removes it.
        return sheet->GetIntValue(row.buffKey) >= row.limit;
    } catch (const std::invalid_argument& error) {
        Engine::Log::Error("BuffConfigData: the limit of row '{}' cannot be checked: {}",
                           row.buffKey, error.what());
        return false;
    }
}

const BuffKeyData* BuffConfigData::Walk(int a, const std::vector<std::string>* drawnKeys) {
    for (const BuffKeyData& row : buffList) {
        if (drawnKeys != nullptr &&
            std::find(drawnKeys->begin(), drawnKeys->end(), row.buffKey) != drawnKeys->end()) {
            continue;
        }
        if (IsOutOfLimit(row)) {
            continue;
        }
        // With weights 5, 3 and 2, a number of 6 becomes 1, then -2, which picks the second row; 0
        // to 4 pick the first. A weight of 0 leaves the number unchanged, so that row is never
        // picked.
        a -= row.weight;
        if (a < 0) {
            return &row;
        }
    }
    return nullptr;
}

std::vector<BuffData> BuffConfigData::GetRandomBuff(int count) {
    int total = 0;
    for (const BuffKeyData& row : buffList) {
        if (!IsOutOfLimit(row)) {
            total += row.weight;
        }
    }
    std::vector<BuffData> result;
    std::vector<std::string> drawnKeys;
    for (int i = 0; i < count; ++i) {
        // With nothing to draw, no number is taken from the source, and a walk from 0 finds no
        // row.
        const int a = total > 0 ? Source().Range(0, total) : 0;
        const BuffKeyData* row = Walk(a, &drawnKeys);
        if (row == nullptr) {
            continue;
        }
        if (std::optional<BuffData> value = GetRandomBuffValue(*row)) {
            result.push_back(std::move(*value));
        } else {
            Engine::Log::Error("BuffConfigData: row '{}' has no value to draw", row->buffKey);
        }
        // Marked as drawn even when no value came out, so later rounds cannot pick the row again.
        drawnKeys.push_back(row->buffKey);
        // Keeps the next number within the remaining rows: after drawing weight 3 out of 10, it is
        // drawn below 7.
        total -= row->weight;
    }
    return result;
}

std::optional<BuffData> BuffConfigData::GetRandomBuff() {
    int total = 0;
    for (const BuffKeyData& row : buffList) {
        if (!IsOutOfLimit(row)) {
            total += row.weight;
        }
    }
    const int a = total > 0 ? Source().Range(0, total) : 0;
    const BuffKeyData* row = Walk(a, nullptr);
    if (row == nullptr) {
        Engine::Log::Error("BuffConfigData: no buff can be drawn, every eligible weight is 0");
        return std::nullopt;
    }
    std::optional<BuffData> value = GetRandomBuffValue(*row);
    if (!value) {
        Engine::Log::Error("BuffConfigData: row '{}' has no value to draw", row->buffKey);
    }
    return value;
}

std::optional<BuffData> BuffConfigData::GetRandomBuffValue(const BuffKeyData& row) {
    int total = 0;
    for (const BuffData& value : row.valueList) {
        total += value.weight;
    }
    if (total <= 0) {
        return std::nullopt;
    }
    int a = Source().Range(0, total);
    for (const BuffData& value : row.valueList) {
        a -= value.weight;
        if (a < 0) {
            return value.Clone();
        }
    }
    // Reached only if the number was not below the total.
    return std::nullopt;
}

}  // namespace Quarn::Game
