// CountdownText: the texts that timers show for a number of seconds left.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/values/TimeSpan.h"

namespace Quarn::Framework {

/// Turns a count of seconds into the countdown texts of the game's timers: with unit letters
/// ("1d 1h", "2m", "0s"), clock-style ("01:00:00"), or a caller's format ("hh:mm:ss"). Only the
/// two largest units are shown with letters; negative counts show "0s". Called every frame by
/// timers on screen, so it does a few integer divisions and one format.
class CountdownText {
public:
    /// "{d}d {h}h", "{d}d", "{h}h {m}m", "{h}h", "{m}m {s}s", "{m}m", "{s}s" or "0s".
    static std::string WithUnit(std::int32_t totalSeconds);
    /// The span's whole seconds (cut toward zero) as WithUnit.
    static std::string WithUnit(TimeSpan timeLeft);
    /// "dd:hh:mm:ss", "hh:mm:ss" or "mm:ss", each part at least two digits; for seconds >= 0.
    static std::string WithoutUnit(std::int32_t totalSeconds);
    /// format with every "dd", "hh", "mm" and "ss" (in that order) replaced by the part.
    static std::string WithoutUnit(std::int32_t totalSeconds, std::string_view format);
};

}  // namespace Quarn::Framework
