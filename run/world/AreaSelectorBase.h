// AreaSelectorBase: what the four area selectors share: the run's random source and tables.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "run/world/AreaSettingLookup.h"

namespace Quarn::Game {

/// Base of the run's area selectors. Every draw goes through one random source, handed in by
/// the world generator so that a seeded run repeats; without one a selector uses its own source
/// of a fixed seed. The tables are those the run scene's builder hands in (the app root's);
/// without any every index reads as empty.
class AreaSelectorBase : public Engine::Component {
public:
    /// Draws from random from now on (it must outlive the selector's use of it).
    void UseRandom(Engine::Random& random) { random_ = &random; }
    /// Reads rows from tables from now on (they must outlive the selector's use of them).
    void UseTables(const AreaSettingTables& tables) { tables_ = tables; }

protected:
    Engine::Random& Rng() { return random_ != nullptr ? *random_ : ownRandom_; }
    const AreaSettingTables& Tables() const { return tables_; }

private:
    static constexpr std::uint64_t kOwnSeed = 0x5EED'A2EA;
    Engine::Random* random_ = nullptr;
    Engine::Random ownRandom_{kOwnSeed};
    AreaSettingTables tables_;
};

}  // namespace Quarn::Game
