// StatChange: one attribute change of a stat scroll and the rule that grants and undoes it.
#pragma once

#include <string>
#include <string_view>

namespace Quarn::Game {

class PlayerData;

/// One attribute change of a stat scroll (the flat stat and weapon stat families), applied
/// once per grant; removal undoes n grants in one call. v is the scroll's value at its book
/// level, the field the scroll's own field named by the change or the class.
struct StatChange {
    enum class Op {
        AddValue,           ///< attribute + v; removal − v × n
        AddField,           ///< attribute + the field; removal − field × n
        AddTruncatedValue,  ///< int attribute + v truncated toward zero; removal − n × that
        MultiplyOnePlus,    ///< attribute × (1 + v); removal ÷ (1 + v)^n
        MultiplyValue,      ///< attribute × v; removal ÷ v^n (v is the factor itself)
        MultiplyField       ///< attribute × the field; removal ÷ field^n
    };
    std::string key;  ///< the attribute of the hero sheet
    Op op = Op::AddValue;
    std::string field;  ///< for AddField: the name of the scroll's own field
    /// Whether the lobby hero view shows this change (weapon scrolls' AddIntoPlayerData).
    bool inLobby = false;
};

/// Whether the change multiplies, so that its removal divides.
bool Multiplies(StatChange::Op op);

/// The scroll whose change is applied, as the console error names it.
struct StatScrollName {
    std::string_view asset;
    std::string_view className;
};

/// Applies one grant of the change (undo false) or takes `times` grants back (undo true), with
/// v the value at the book level and field the scroll's own field. A factor of 0 (or one that
/// is not finite) could never be divided back out, so such a change is refused with a console
/// error and leaves its attribute alone, at the grant and at the removal alike.
void ApplyStatChange(PlayerData& sheet, const StatChange& change, float v, float field, int times,
                     bool undo, StatScrollName scroll);

/// Adds amount to a float attribute through its setter (so its events are raised).
void AddToFloatAttribute(PlayerData& sheet, const std::string& key, float amount);

/// Whether a factor can be multiplied in and divided back out.
bool UsableFactor(float factor);

}  // namespace Quarn::Game
