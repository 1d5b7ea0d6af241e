/*
 * Interpolates linearly between time-sorted keys, holding the first and last values outside their
 * range and giving 0 without keys.
 */
#include "engine/render/anim/AnimationCurve.h"

#include <algorithm>

namespace Engine {

AnimationCurve::AnimationCurve(std::vector<std::pair<float, float>> keys) : keys_(std::move(keys)) {
    // Stable, so keys sharing a time keep their given order.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) {
        return 0.0f;
    }
    if (time <= keys_.front().first) {
        return keys_.front().second;
    }
    if (time >= keys_.back().first) {
        return keys_.back().second;
    }
    // Finds the first key strictly later than time; the checks above guarantee one on each side.
    // Keys (0, 0) and (2, 10) at 0.5 give 2.5.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const auto& key) { return t < key.first; });
    auto prev = next - 1;
    const float span = next->first - prev->first;
    const float f = span > 0.0f ? (time - prev->first) / span : 1.0f;
    return prev->second + (next->second - prev->second) * f;
}

}  // namespace Engine
