// WeaponPower: the expected damage per second of the bow and of the flying swords.
#pragma once

#include <cstdint>

namespace Quarn::Game {
class GameFormula;
class PlayerData;
}  // namespace Quarn::Game

namespace Quarn::UI {

/// One kind of shot: its damage before crits, crit chance (clamped to 0..1), crit bonus (the
/// sheet's crit damage plus the weapon's extra; a crit deals 1 + bonus times the damage, as the
/// damage formula deals it), hyper-crit chance and hyper-crit bonus.
struct ShotOdds {
    double damage = 0.0;
    double critRate = 0.0;
    double critBonus = 0.0;
    double hyperRate = 0.0;
    double hyperBonus = 0.0;
};

/// The mean damage of one shot.
double ExpectedHit(const ShotOdds& shot);

/// Damage per second of shots per period seconds, truncated toward zero; 0 for a period of 0
/// (or any result that is not a finite number), never the smallest integer.
std::int64_t PerSecond(double damagePerPeriod, double period);

/// The bow: one shot in n a big arrow when n >= 1. Reads the sheet and the run's formulas.
std::int64_t GetArrowPower(const Game::PlayerData& sheet, Game::GameFormula& formula,
                           float skillFullCDTime);
/// The flying swords: the ordinary ones and, when the sheet has any, the big ones.
std::int64_t GetSwordPower(const Game::PlayerData& sheet, Game::GameFormula& formula,
                           float skillFullCDTime);

}  // namespace Quarn::UI
