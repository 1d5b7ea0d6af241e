// EventType: what happens at the end of an area node.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Quarn::Game {

/// The event of an area node: a boss, event enemies, a non-player character or a challenge
/// room. Its name is the first half of the event-table keys "{event}_{mode}" and selects the
/// portal's text, colour and icon; the values travel in the in-run record, so neither may change.
enum class EventType {
    Undefined = 0,
    BossNormal = 1,
    BossElite = 2,
    BossLegend = 3,
    BossLevel = 4,
    MassiveEnemy = 5,
    ChestEnemy = 6,
    Merchant = 7,
    Devil = 8,
    Angel = 9,
    BlackSmith = 10,
    Challenge_Sub1 = 11,
    Challenge_Sub2 = 12,
    Challenge_Sub3 = 13,
    Challenge_Sub4 = 14,
    Challenge_Main = 15,
};

/// The type's name ("BossNormal", "Challenge_Sub2"); an unnamed value gives its number.
std::string ToString(EventType type);

/// The type of an exact name, or of a decimal number naming a defined value; none otherwise.
std::optional<EventType> ParseEventType(std::string_view text);

}  // namespace Quarn::Game
