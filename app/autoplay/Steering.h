// Steering: where the scripted player wants the hero on the lane, and how its finger gets it
// there; plain numbers in and out, so the maths is tested apart from the road it plays.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <string_view>
#include <vector>

namespace Quarn::Autoplay::Steering {

/// Only enemies this far ahead of the hero (and half a unit behind) matter.
inline constexpr float kLookAhead = 12.0f;
/// How far ahead a flag gate is steered for.
inline constexpr float kFlagLookAhead = 8.0f;
/// How soon an enemy shot must cross the hero's line to be dodged or met.
inline constexpr float kShotSeconds = 1.5f;

/// An enemy shot in flight.
struct Shot {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
};

/// Where (x) and when (seconds from now) a shot will cross the hero's line.
struct ShotCrossing {
    float x = 0.0f;
    float seconds = 0.0f;
};

/// A flag gate's flag on the lane, by its bonus.
struct Flag {
    glm::vec3 position{0.0f};
    std::string_view buffKey;
};

/// The stretch of the lane within reach of a hero: from half a unit behind it to kLookAhead
/// ahead. Only enemies there matter.
struct Reach {
    explicit Reach(const glm::vec3& hero) : behind(hero.z - 0.5f), ahead(hero.z + kLookAhead) {}
    bool Holds(const glm::vec3& position) const {
        return position.z > behind && position.z < ahead;
    }
    float behind;
    float ahead;
};

/// What the player sees of the run in one frame.
struct View {
    glm::vec3 hero{0.0f};
    /// The hero's forward speed (units a second along +z).
    float heroSpeed = 0.0f;
    /// The positions of the enemies still alive, in the run's order; those out of reach
    /// (Reach) may be left out, as nothing reads them.
    std::span<const glm::vec3> enemies;
    std::span<const Shot> shots;
    std::span<const Flag> flags;
};

/// The x of each enemy within reach (Reach), in the view's order.
void EnemiesAhead(const View& view, std::vector<float>& xs);
/// The shots that will cross the hero's line within kShotSeconds (closing on the hero).
void IncomingShots(const View& view, std::vector<ShotCrossing>& crossings);
/// Out to die: the x where the first shot will cross, else the nearest enemy's (the hero's
/// arrows fell most enemies before the hero reaches them), else heroX.
float IntoHarm(float heroX, std::span<const float> enemies, std::span<const ShotCrossing> shots);
/// Out to win: the x in [-2, 2] furthest from the enemies and, twice as keenly, from where the
/// shots will cross; heroX when nothing threatens.
float ClearOfHarm(float heroX, std::span<const float> enemies, std::span<const ShotCrossing> shots);
/// How much a flag's bonus keeps the hero alive: health and defence most, healing next.
int FlagWorth(std::string_view buffKey);
/// The flag of the gate ahead (within kFlagLookAhead) to go through: out to win, the one of
/// the most lasting help; out to die, the one of the least; the first of equals. nullptr when
/// none is near.
const Flag* FlagToTake(const View& view, bool toDie);

/// Reused lists, so that a frame's steering allocates nothing once they have grown.
struct Scratch {
    std::vector<float> enemiesAhead;
    std::vector<ShotCrossing> crossings;
};

/// The x the hero is steered to: a near flag gate outweighs the rest.
float Target(const View& view, bool toDie, Scratch& scratch);

/// Where an unheld finger goes down: mid-screen, near the bottom.
inline glm::vec2 RestPoint(glm::vec2 screen) {
    return {screen.x * 0.5f, screen.y * 0.3f};
}

/// What the finger does this frame.
struct PointerStep {
    enum class Kind {
        Stay,     ///< nothing: close enough
        PressAt,  ///< put the finger down at `at` (the rest point), if nothing of the UI is there
        MoveTo,   ///< drag to `at`
        Release,  ///< lift it: out of room, it goes down again mid-screen
    };
    Kind kind = Kind::Stay;
    glm::vec2 at{0.0f};
};

/// The finger's step towards target for a hero at heroX, on a screen of this size (pixels, y
/// up) with the finger held at pointer or not held. An unheld finger goes down at the rest
/// point whatever the rest says, so that a caller need not look for a target then. A drag across
/// the whole screen width moves the hero two lane widths (of about one and a half units): a third
/// of a screen per unit closes most of the gap in a frame, by at most an eighth of the screen.
PointerStep NextPointerStep(float target, float heroX, glm::vec2 screen, bool held,
                            glm::vec2 pointer);

}  // namespace Quarn::Autoplay::Steering
