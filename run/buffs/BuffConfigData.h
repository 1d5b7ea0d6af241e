// BuffConfigData: a run's own copy of random-buff tables, with the weighted draws.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "run/RunForward.h"
#include "run/buffs/BuffConfig.h"
#include "run/buffs/BuffData.h"

namespace Quarn::Game {

class PlayerData;

/// The run-time form of one or more BuffConfig assets: the run's item manager builds it from
/// copies of their rows and may reweight it in place; flag gates and buff chests draw from it.
///
/// Draws take their numbers from `random` (the run's seeded source, so a run repeats) and
/// check row limits against `playerData` (the hero sheet of the table's run, `gameManager`,
/// when null; no limits without either). Main thread only.
class BuffConfigData {
public:
    BuffConfigData() = default;
    /// A table holding copies of the asset's rows.
    explicit BuffConfigData(const BuffConfig& config);

    int RefreshCost = 0;
    std::vector<BuffKeyData> buffList;

    /// Where the draws take their numbers; must be set before drawing (without one the table
    /// logs a console error once and draws from its own fixed-seed source, so it still
    /// repeats).
    Engine::Random* random = nullptr;
    /// The sheet whose attributes the row limits are checked against (see above).
    PlayerData* playerData = nullptr;
    /// The run the table draws for, handed in by the item manager that builds it.
    Engine::Ref<GameManager> gameManager;

    /// At most count drawn buffs with distinct row keys, in the order drawn: each repetition
    /// draws a row by weight among the rows not drawn yet and not out of limit, then one of its
    /// values. Fewer when the rows with positive weight run out, or when a drawn row has no
    /// value that can be drawn (left out, with a console error).
    std::vector<BuffData> GetRandomBuff(int count);
    /// One drawn buff; nothing (with a console error) when no row can be drawn or the drawn
    /// row has no value that can be drawn.
    std::optional<BuffData> GetRandomBuff();
    /// A copy of one of the row's values drawn by weight; nothing when the weights sum to 0.
    std::optional<BuffData> GetRandomBuffValue(const BuffKeyData& row);
    /// Whether the row has a limit above 0 that the hero's attribute of its key has reached.
    /// A limit on a key the sheet cannot read as a whole number counts as not reached (with a
    /// console error).
    bool IsOutOfLimit(const BuffKeyData& row);

private:
    Engine::Random& Source();
    PlayerData* Sheet();
    /// The row a weight walk with a picks, skipping drawn keys when asked; null when none.
    const BuffKeyData* Walk(int a, const std::vector<std::string>* drawnKeys);

    static constexpr std::uint64_t kFallbackSeed = 0x5eed;
    Engine::Random fallback_{kFallbackSeed};
    bool fallbackNoted_ = false;
};

}  // namespace Quarn::Game
