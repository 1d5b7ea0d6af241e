// Engine::Ease and Engine::Easing: the standard easing curves of tweens.
#pragma once

#include <optional>
#include <string_view>

namespace Engine {

/// The standard easing curves (Penner's set). In: slow start; Out: slow end; InOut: both.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// Evaluates easing curves. Every curve maps 0 to 0 and 1 to 1; Back and Elastic overshoot
/// in between.
class Easing {
public:
    /// The curve's value at t (clamped to 0..1).
    static float Evaluate(Ease ease, float t);
    /// The curve named like the enumerator ("OutSine", case-insensitive), or nullopt.
    static std::optional<Ease> FromName(std::string_view name);
};

}  // namespace Engine
