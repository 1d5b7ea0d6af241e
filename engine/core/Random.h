// Engine::Random: a small, fast, seeded source of pseudo-random numbers.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {

/// A seeded pseudo-random source (xoshiro256**, seeded through splitmix64). The same seed gives
/// the same sequence on every machine, so a run, a test or a benchmark can be repeated. Not for
/// secrets: identifiers and keys come from Guid or the crypto service.
class Random {
public:
    /// Seeds the source; equal seeds give equal sequences.
    explicit Random(uint64_t seed);

    /// Reseeds the source as if it had just been constructed with the seed.
    void Seed(uint64_t seed);
    /// The next raw 64-bit value.
    uint64_t NextU64();
    /// An integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    /// A float in [min, maxInclusive], both ends reachable.
    float Range(float min, float maxInclusive);
    /// A float in [0, 1], both ends reachable.
    float Value();
    /// A double in [0, 1).
    double NextDouble();
    /// True with probability p (clamped to 0..1).
    bool Chance(float p);
    /// A point inside (or on) the unit sphere, uniformly distributed.
    glm::vec3 InsideUnitSphere();
    /// A point on the unit sphere, uniformly distributed.
    glm::vec3 OnUnitSphere();
    /// A point inside (or on) the unit circle, uniformly distributed.
    glm::vec2 InsideUnitCircle();

private:
    uint64_t state_[4];
};

}  // namespace Engine
