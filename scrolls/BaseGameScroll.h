// BaseGameScroll: the base of every scroll asset.
#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/vocab/ScrollType.h"

namespace Quarn::Common {
class GameSave;
}  // namespace Quarn::Common

namespace Quarn::Game {

class GameManager;
class PlayerData;
class RowReader;

/// The resume numbers of one owned scroll, as the in-run record hands them back: each element
/// is some number (an int, a long, a float, a double) or its text; read them with
/// ScrollSaveValue, never by their stored kind.
using ScrollExtraData = std::vector<std::any>;

/// A scroll is one data asset whose class is its effect; this base holds what every scroll
/// has: its kind, stacking and book limits and the ability key and values its description and
/// strength are computed from. The asset's name carries the scroll's book key (the name with
/// its last "Scroll" cut out). Concrete scroll classes derive from it and add their fields.
///
/// Run state lives on the asset itself (the cache, counters, subscriptions), because one asset
/// stands for the scroll everywhere; the run's scroll manager resets it at every run start,
/// restart and return to the lobby.
class BaseGameScroll {
public:
    BaseGameScroll() = default;
    /// An asset with its name.
    explicit BaseGameScroll(std::string assetName) : name_(std::move(assetName)) {}
    virtual ~BaseGameScroll() = default;
    BaseGameScroll(const BaseGameScroll&) = delete;
    BaseGameScroll& operator=(const BaseGameScroll&) = delete;

    /// The asset's object name.
    const std::string& AssetName() const { return name_; }
    /// The book key: the asset name less its last "Scroll" (empty when it has none).
    std::string BookKey() const;

    /// The cached value, computed from the current save's book level on first read.
    float CurrentLevelValue();
    /// The same, reading the book level from that save (null: level 0).
    float CurrentLevelValue(const Common::GameSave* save);
    /// Refreshes the cache from the current save's book level (only levels 2 and up store a
    /// value; a name without "Scroll", or starting with it, empties the cache).
    virtual void UpdateCurrentValue();
    /// The same with that save.
    void UpdateCurrentValue(const Common::GameSave* save);
    /// The value at a book level: the base value, plus the increase per level above 1.
    float ValueAtLevel(std::int32_t level) const;

    /// Adds the scroll's effect to a sheet that is not the run's (the lobby hero view).
    virtual void AddIntoPlayerData(PlayerData& data);
    /// Applies one grant (after UpdateCurrentValue).
    virtual void OnTrigger();
    /// Undoes activeTimes grants at once.
    virtual void Remove(int activeTimes);
    /// Clears per-run state; must not assume OnTrigger ran.
    virtual void ResetValue();
    /// The resume numbers of the scroll's run state.
    virtual ScrollExtraData GetSaveData();
    /// Restores a resumed scroll: by default activeTimes grants in a row.
    virtual void LoadRecover(int activeTimes, const ScrollExtraData& args);

    /// Applies the scroll once: UpdateCurrentValue, then OnTrigger.
    void Trigger();

    /// Reads the class's own fields from its asset's description; the base has none. A class
    /// with fields of its own overrides it.
    virtual void ReadOwnFields(RowReader& row);

    /// The run the scroll works in: handed in by that run's scroll manager before each grant,
    /// removal or restore (one asset serves the run being played). Null: outside a run, where
    /// the hooks that change the run's sheet do nothing.
    Engine::Ref<GameManager> gameManager;

    Quarn::Game::ScrollType ScrollType = Quarn::Game::ScrollType::Normal;  // kind of the scroll
    int maxGetAmount = 1;                    // stacks allowed in one run
    int maxUpgradeLevel = 11;                // highest book level
    std::string keyValueStrTypeRef;          // ability key of the scroll's value, or empty
    float keyValueBase = 0.0f;               // value at book level 1
    float keyValueIncrease = 0.0f;           // value added per book level above 1
    std::optional<float> currentLevelValue;  // cached current value

protected:
    /// The hero sheet of gameManager, or null.
    PlayerData* RunSheet() const;

private:
    std::string name_;
};

/// The book level of a key in a save (0 without a save or an entry).
std::int32_t ScrollBookLevel(const Common::GameSave* save, std::string_view key);
/// The current app save's record, or null outside an app.
const Common::GameSave* CurrentScrollBookSave();

}  // namespace Quarn::Game
