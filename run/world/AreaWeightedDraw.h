// AreaWeightedDraw: the weighted pick among candidate area rows.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace Quarn::Game {

/// The rows (none reads as no rows) whose MinLevel..MaxLevel covers level, in row order.
template <class Row>
std::vector<const Row*> RowsAtLevel(const std::vector<Row>* rows, std::int32_t level) {
    std::vector<const Row*> found;
    if (rows != nullptr) {
        for (const Row& row : *rows) {
            if (row.MinLevel <= level && level <= row.MaxLevel) {
                found.push_back(&row);
            }
        }
    }
    return found;
}

/// Draws one row of candidates by weight: r is uniform in [0, total of the valid weights], and
/// the rows are walked taking each valid weight off r; the first row after which r is 0 or less
/// is drawn. An invalid weight (by isValid) takes nothing off and logs invalidText each time it
/// is met. None when the walk ends with r still above 0.
template <class Row, class IsValid>
const Row* DrawWeighted(const std::vector<const Row*>& candidates, Engine::Random& random,
                        IsValid isValid, std::string_view invalidText) {
    float total = 0.0f;
    for (const Row* row : candidates) {
        if (isValid(row->Weight)) {
            total += row->Weight;
        } else {
            Engine::Log::Error("{}", invalidText);
        }
    }
    float r = random.Range(0.0f, total);
    for (const Row* row : candidates) {
        if (isValid(row->Weight)) {
            r -= row->Weight;
        } else {
            Engine::Log::Error("{}", invalidText);
        }
        if (r <= 0.0f) {
            return row;
        }
    }
    return nullptr;
}

}  // namespace Quarn::Game
