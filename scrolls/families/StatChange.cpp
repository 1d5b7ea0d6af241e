// StatChange: the one apply rule of the stat scroll families.
#include "scrolls/families/StatChange.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "run/PlayerData.h"

namespace Quarn::Game {

// Arithmetic shared by the stat scroll families. ApplyStatChange picks the attribute's type and
// the operation from the change's op, and either grants once or undoes `times` grants in one step.
// Additions undo by subtracting a product, factors by dividing by a power, so a factor must first
// pass UsableFactor.
bool Multiplies(StatChange::Op op) {
    return op == StatChange::Op::MultiplyOnePlus || op == StatChange::Op::MultiplyValue ||
           op == StatChange::Op::MultiplyField;
}

bool UsableFactor(float factor) {
    // The finite test is needed as well, since NaN compares unequal to 0.
    return factor != 0.0f && std::isfinite(factor);
}

void AddToFloatAttribute(PlayerData& sheet, const std::string& key, float amount) {
    auto& attribute = sheet.GetAttribute<float>(key);
    attribute.SetValue(attribute.Value() + amount);
}

void ApplyStatChange(PlayerData& sheet, const StatChange& change, float v, float field, int times,
                     bool undo, StatScrollName scroll) {
    using Op = StatChange::Op;
    const float n = static_cast<float>(times);
    switch (change.op) {
        case Op::AddValue:
            // The count matters for the undo alone; a grant adds v once. With v = 0.1 and times =
            // 3 the undo adds -0.3.
            AddToFloatAttribute(sheet, change.key, undo ? -(v * n) : v);
            return;
        case Op::AddField:
            AddToFloatAttribute(sheet, change.key, undo ? -(field * n) : field);
            return;
        case Op::AddTruncatedValue: {
            auto& attribute = sheet.GetAttribute<std::int32_t>(change.key);
            // Truncated before multiplying, as each grant was: v = 1.9 granted three times added
            // 3, and the undo takes 3, not 5.
            const auto whole = static_cast<std::int32_t>(std::trunc(v));
            attribute.SetValue(undo ? attribute.Value() - times * whole
                                    : attribute.Value() + whole);
            return;
        }
        case Op::MultiplyOnePlus:
        case Op::MultiplyValue:
        case Op::MultiplyField: {
            const float factor = change.op == Op::MultiplyOnePlus ? 1.0f + v
                                 : change.op == Op::MultiplyValue ? v
                                                                  : field;
            if (!UsableFactor(factor)) {
                Engine::Log::Error("Scroll {}: factor {} of {} cannot be taken back; {} unchanged",
                                   scroll.asset, factor, scroll.className, change.key);
                return;
            }
            auto& attribute = sheet.GetAttribute<float>(change.key);
            // Two grants of 0.8 take 100 to 64, and dividing by 0.8^2 = 0.64 returns to 100, up to
            // float rounding.
            attribute.SetValue(undo ? attribute.Value() / std::pow(factor, n)
                                    : attribute.Value() * factor);
            return;
        }
    }
}

}  // namespace Quarn::Game
