/*
 * Chooses the x a scripted hero should head for, and turns such an x into one pointer action per
 * call. Target gathers the enemies in reach and the shots about to cross, lets a near flag decide
 * outright, and otherwise seeks or avoids harm according to toDie. NextPointerStep works from the
 * gap between a target and the hero. Nothing is remembered between calls; the caller's scratch
 * lists are refilled each time.
 */
#include "app/autoplay/Steering.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Quarn::Autoplay::Steering {

void EnemiesAhead(const View& view, std::vector<float>& xs) {
    xs.clear();
    const Reach reach(view.hero);
    for (const glm::vec3& position : view.enemies) {
        if (reach.Holds(position)) {
            xs.push_back(position.x);
        }
    }
}

void IncomingShots(const View& view, std::vector<ShotCrossing>& crossings) {
    crossings.clear();
    for (const Shot& shot : view.shots) {
        // Hero at 5 and shot at -10 along z close at 15, so a shot 15 ahead crosses in 1 second,
        // its x shifted by one second of sideways speed. A shot that isn't closing is skipped,
        // which also keeps the division below from a zero divisor.
        const float closing = view.heroSpeed - shot.velocity.z;
        if (closing <= 0.0f) {
            continue;
        }
        const float seconds = (shot.position.z - view.hero.z) / closing;
        // The small negative bound keeps a shot that passed the hero's line up to 0.05 seconds
        // ago.
        if (seconds >= -0.05f && seconds < kShotSeconds) {
            crossings.push_back({shot.position.x + shot.velocity.x * seconds, seconds});
        }
    }
}

float IntoHarm(float heroX, std::span<const float> enemies, std::span<const ShotCrossing> shots) {
    if (!shots.empty()) {
        return std::min_element(shots.begin(), shots.end(),
                                [](const ShotCrossing& a, const ShotCrossing& b) {
                                    return a.seconds < b.seconds;
                                })
            ->x;
    }
    float target = heroX;
    float best = std::numeric_limits<float>::max();
    for (float x : enemies) {
        if (std::abs(x - heroX) < best) {
            best = std::abs(x - heroX);
            target = x;
        }
    }
    return target;
}

namespace {

// The spots ClearOfHarm weighs: every quarter unit from -2 to 2, each exact in binary.
constexpr std::size_t kSpotCount = 17;
constexpr std::array<float, kSpotCount> kSpots = [] {
    std::array<float, kSpotCount> spots{};
    float x = -2.0f;
    for (float& spot : spots) {
        spot = x;
        x += 0.25f;
    }
    return spots;
}();
static_assert(kSpots.back() == 2.0f);

}  // namespace

float ClearOfHarm(float heroX, std::span<const float> enemies,
                  std::span<const ShotCrossing> shots) {
    if (enemies.empty() && shots.empty()) {
        return heroX;
    }
    // Each spot's nearness to harm is its least distance from any; taken harm by harm over all
    // the spots at once (a least value does not depend on the order it is sought in).
    std::array<float, kSpotCount> nearest;
    nearest.fill(std::numeric_limits<float>::max());
    for (const float enemyX : enemies) {
        for (std::size_t i = 0; i < kSpotCount; ++i) {
            nearest[i] = std::min(nearest[i], std::abs(enemyX - kSpots[i]));
        }
    }
    for (const ShotCrossing& shot : shots) {
        for (std::size_t i = 0; i < kSpotCount; ++i) {
            // Halving the distance makes shots weigh double: one 2 units from a spot counts like
            // an enemy 1 unit from it.
            nearest[i] = std::min(nearest[i], 0.5f * std::abs(shot.x - kSpots[i]));
        }
    }
    // The furthest spot from harm, the first of equals.
    float target = heroX;
    // Starts below any distance, so the first spot replaces heroX. With one enemy at x = 0, both
    // -2 and 2 score 2, and the strict comparison keeps -2.
    float best = -1.0f;
    for (std::size_t i = 0; i < kSpotCount; ++i) {
        if (nearest[i] > best) {
            best = nearest[i];
            target = kSpots[i];
        }
    }
    return target;
}

int FlagWorth(std::string_view buffKey) {
    if (buffKey == "Health" || buffKey == "Def") {
        return 2;
    }
    return buffKey == "HealRate" ? 1 : 0;
}

const Flag* FlagToTake(const View& view, bool toDie) {
    const Flag* chosen = nullptr;
    for (const Flag& flag : view.flags) {
        const float until = flag.position.z - view.hero.z;
        // A flag level with the hero or behind it is already passed; one exactly kFlagLookAhead
        // ahead still counts.
        if (until <= 0.0f || until > kFlagLookAhead) {
            continue;
        }
        const int worth = FlagWorth(flag.buffKey);
        // Strict comparisons keep the earlier flag on a tie. Between "Health" (2) and "HealRate"
        // (1), playing to win takes the first and playing to die the second.
        if (chosen == nullptr ||
            (toDie ? worth < FlagWorth(chosen->buffKey) : worth > FlagWorth(chosen->buffKey))) {
            chosen = &flag;
        }
    }
    return chosen;
}

float Target(const View& view, bool toDie, Scratch& scratch) {
    EnemiesAhead(view, scratch.enemiesAhead);
    IncomingShots(view, scratch.crossings);
    if (const Flag* flag = FlagToTake(view, toDie)) {
        return flag->position.x;
    }
    return toDie ? IntoHarm(view.hero.x, scratch.enemiesAhead, scratch.crossings)
                 : ClearOfHarm(view.hero.x, scratch.enemiesAhead, scratch.crossings);
}

PointerStep NextPointerStep(float target, float heroX, glm::vec2 screen, bool held,
                            glm::vec2 pointer) {
    if (!held) {
        return {PointerStep::Kind::PressAt, RestPoint(screen)};
    }
    // On a screen 1000 wide, a gap of 0.2 gives a 60 pixel step; a gap of 1 would give 300 and is
    // held to 125.
    const float step =
        std::clamp((target - heroX) * screen.x * 0.3f, -screen.x / 8.0f, screen.x / 8.0f);
    if (std::abs(step) < 1.0f) {
        return {};
    }
    const glm::vec2 next(pointer.x + step, pointer.y);
    // The finger stays within the middle 80 percent of the width. At width 1000, a step of 125
    // from 850 would reach 975, past 900, so it lifts at 850; a later call with held false presses
    // at the rest point.
    if (next.x < screen.x * 0.1f || next.x > screen.x * 0.9f) {
        return {PointerStep::Kind::Release, pointer};
    }
    return {PointerStep::Kind::MoveTo, next};
}

}  // namespace Quarn::Autoplay::Steering
