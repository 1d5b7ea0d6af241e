// LevelStepScroll: one level of a weapon chain, whose effect is a fixed change of attributes.
#include "scrolls/chains/LevelStepScroll.h"

#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "framework/tables/RowReader.h"
#include "run/GameManager.h"
#include "run/PlayerData.h"

namespace Quarn::Game {

namespace {

// The six chains by class prefix, with the attribute their level 4 sets to give the hero the
// upgrade skill.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kChains = {{
    {"BigArrow", "PassiveSkill_BigArrow"},
    {"BigFlySword", "PassiveSkill_BigSword"},
    {"MultiArrow", "PassiveSkill_MultiArrow"},
    {"MultiSword", "PassiveSkill_MultiSword"},
    {"ThunderArrow", "PassiveSkill_ThunderArrow"},
    {"ThunderSword", "PassiveSkill_ThunderSword"},
}};

// The match is exact and case-sensitive, so "add" gives nullopt just as an unknown word does.
std::optional<LevelStep::Op> ParseOp(std::string_view text) {
    if (text == "Add") {
        return LevelStep::Op::Add;
    }
    if (text == "Multiply") {
        return LevelStep::Op::Multiply;
    }
    if (text == "Set") {
        return LevelStep::Op::Set;
    }
    return std::nullopt;
}

// Float arithmetic for one step: a current 2.0 with value 1.5 becomes 3.5 by Add, 3.0 by Multiply
// and 1.5 by Set.
float Combine(LevelStep::Op op, float current, float value) {
    switch (op) {
        case LevelStep::Op::Add:
            return current + value;
        case LevelStep::Op::Multiply:
            return current * value;
        case LevelStep::Op::Set:
            return value;
    }
    // Reached only by an op outside the three enumerators; the attribute then keeps its value.
    return current;
}

// Finds the attribute by its key and writes the new value through its SetValue, by float or by int
// rules depending on the type the key resolves to.
void ApplyStep(PlayerData& sheet, const LevelStep& step) {
    PlayerData::FieldRef ref = PlayerData::Fields().RefByName(sheet, step.key);
    // get_if returns a pointer into ref, which itself holds a pointer to the attribute, hence the
    // double dereference; ref has to outlive both branches.
    if (auto** f = std::get_if<Framework::PlayerAttribute<float>*>(&ref)) {
        (*f)->SetValue(Combine(step.op, (*f)->Value(), step.value));
    } else if (auto** i = std::get_if<Framework::PlayerAttribute<std::int32_t>*>(&ref)) {
        // The value is truncated before the arithmetic: Add 2.9 adds 2, Add -2.9 takes 2 away, and
        // Multiply 1.5 multiplies by 1 and so changes nothing.
        auto whole = static_cast<std::int32_t>(std::trunc(step.value));
        std::int32_t current = (*i)->Value();
        std::int32_t next = step.op == LevelStep::Op::Add        ? current + whole
                            : step.op == LevelStep::Op::Multiply ? current * whole
                                                                 : whole;
        (*i)->SetValue(next);
    } else {
        Engine::Log::Error("[LevelStepScroll] no float or int attribute '{}'", step.key);
    }
}

}  // namespace

LevelStepScroll::LevelStepScroll(std::string assetName, std::string className,
                                 std::vector<LevelStep> ownSteps)
    : BaseGameScroll(std::move(assetName)),
      className_(std::move(className)),
      classSteps_(std::move(ownSteps)) {}

// Nothing here remembers an earlier call, so each trigger applies every step again: an Add of 1
// triggered twice adds 2. Without a run sheet no step is applied.
void LevelStepScroll::OnTrigger() {
    PlayerData* sheet = RunSheet();
    if (sheet == nullptr) {
        return;
    }
    for (const LevelStep& step : classSteps_) {
        ApplyStep(*sheet, step);
    }
    // Order matters, because each step works on the result of the one before: from 10, Add 2 then
    // Multiply 3 gives 36, the reverse gives 32.
    for (const LevelStep& step : steps) {
        ApplyStep(*sheet, step);
    }
}

// Collects into a local list and then replaces steps, so a second read does not append duplicates.
// The class's own steps live in classSteps_ and are untouched.
void LevelStepScroll::ReadOwnFields(RowReader& row) {
    std::vector<LevelStep> read;
    row.ReadRows("steps", [&read](RowReader& stepRow) {
        LevelStep step;
        stepRow.Read("key", step.key).ReadEnum("op", step.op, &ParseOp).Read("value", step.value);
        if (!PlayerData::HasAttribute(step.key)) {
            stepRow.Source().Warn(stepRow.Path(), "no attribute '" + step.key + "'; step left out");
            return;
        }
        read.push_back(std::move(step));
    });
    steps = std::move(read);
}

std::shared_ptr<BaseGameScroll> MakeLevelStepScroll(const std::string& className,
                                                    const std::string& assetName) {
    for (const auto& [prefix, skillAttribute] : kChains) {
        std::string_view name = className;
        // The exact length leaves three characters after the prefix, which makes the level[2]
        // access below valid and rejects names such as "MultiArrowLv10".
        if (!name.starts_with(prefix) || name.size() != prefix.size() + 3) {
            continue;
        }
        std::string_view level = name.substr(prefix.size());
        if (!level.starts_with("Lv") || level[2] < '1' || level[2] > '7') {
            continue;
        }
        std::vector<LevelStep> own;
        // "ThunderArrowLv4" matches its prefix, leaves "Lv4" and gets one own step, which sets
        // PassiveSkill_ThunderArrow to 1.
        if (level[2] == '4') {
            own.push_back({std::string(skillAttribute), LevelStep::Op::Set, 1.0f});
        }
        return std::make_shared<LevelStepScroll>(assetName, className, std::move(own));
    }
    return nullptr;
}

}  // namespace Quarn::Game
