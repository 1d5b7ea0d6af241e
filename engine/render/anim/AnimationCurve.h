#pragma once

#include <utility>
#include <vector>

namespace Engine {

/// A value over time given by keys (time, value), linearly interpolated between them and
/// held flat before the first and after the last.
class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys in any order; they are sorted by time.
    explicit AnimationCurve(std::vector<std::pair<float, float>> keys);

    /// The value at `time` (0 for a curve without keys).
    float Evaluate(float time) const;
    /// Time of the last key (0 without keys).
    float Duration() const { return keys_.empty() ? 0.0f : keys_.back().first; }
    bool Empty() const { return keys_.empty(); }

private:
    std::vector<std::pair<float, float>> keys_;
};

}  // namespace Engine
