/*
 * Expands a seed into four words of state and draws every number from them. NextU64 is the one
 * step that advances the state; the other draws scale its output or repeat it until a value fits.
 * How many steps a call takes depends on its arguments and on the values drawn, so a repeatable
 * run needs the same calls in the same order. Nothing is locked, so threads need an object each.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Engine {
namespace {

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t RotateLeft(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

Random::Random(uint64_t seed) {
    Seed(seed);
}

void Random::Seed(uint64_t seed) {
    uint64_t x = seed;
    // x moves on with each call and the mixing is one-to-one, so the four words differ and can't
    // all be zero, a state NextU64 could never leave.
    for (uint64_t& s : state_) {
        s = SplitMix64(x);
    }
}

uint64_t Random::NextU64() {
    const uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) {
        return min;
    }
    // Widened first, because maxExclusive - min can exceed an int.
    const uint64_t span =
        static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - static_cast<int64_t>(min));
    // Rejection keeps every value equally likely, whatever the span.
    const uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    // For span 10 the limit is 18446744073709551610, a multiple of 10, so the six values from
    // there up are redrawn.
    uint64_t value = NextU64();
    while (value >= limit) {
        value = NextU64();
    }
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(value % span));
}

float Random::Value() {
    // 24 bits map onto [0, 1] with both ends reachable.
    return static_cast<float>(NextU64() >> 40) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float min, float maxInclusive) {
    if (maxInclusive <= min) {
        return min;
    }
    const float value = min + Value() * (maxInclusive - min);
    return std::clamp(value, min, maxInclusive);
}

double Random::NextDouble() {
    return static_cast<double>(NextU64() >> 11) * (1.0 / 9007199254740992.0);
}

bool Random::Chance(float p) {
    if (p <= 0.0f) {
        return false;
    }
    if (p >= 1.0f) {
        return true;
    }
    return NextDouble() < p;
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) {
            return p;
        }
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        glm::vec3 p = InsideUnitSphere();
        const float length = glm::length(p);
        // Tiny lengths are redrawn, since dividing by them would magnify rounding error.
        if (length > 1e-4f) {
            return p / length;
        }
    }
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) {
            return p;
        }
    }
}

}  // namespace Engine
