// BaseGameScroll: the base of every scroll asset.
#pragma once

#include <optional>
#include <string>

#include "scrolls/ScrollType.h"

namespace Quarn::Game {

/// A scroll is one data asset whose class is its effect; this base holds what every scroll
/// has: its kind, stacking and book limits and the ability key and values its description and
/// strength are computed from. The asset's name carries the scroll's book key (the name with
/// its last "Scroll" cut out). Concrete scroll classes derive from it and add their fields.
class BaseGameScroll {
public:
    BaseGameScroll() = default;
    /// An asset with its name.
    explicit BaseGameScroll(std::string assetName) : name_(std::move(assetName)) {}
    virtual ~BaseGameScroll() = default;

    /// The asset's object name.
    const std::string& AssetName() const { return name_; }

    Quarn::Game::ScrollType ScrollType = Quarn::Game::ScrollType::Normal;  // kind of the scroll
    int maxGetAmount = 1;                    // stacks allowed in one run
    int maxUpgradeLevel = 11;                // highest book level
    std::string keyValueStrTypeRef;          // ability key of the scroll's value, or empty
    float keyValueBase = 0.0f;               // value at book level 1
    float keyValueIncrease = 0.0f;           // value added per book level above 1
    std::optional<float> currentLevelValue;  // cached current value

private:
    std::string name_;
};

}  // namespace Quarn::Game
