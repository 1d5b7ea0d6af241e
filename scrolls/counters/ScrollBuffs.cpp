// ScrollBuffs: the timed buffs scrolls give the hero, and reading their resume numbers.
#include "scrolls/counters/ScrollBuffs.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "run/buffs/TempBuffManager.h"
#include "scrolls/core/ScrollSaveValue.h"

namespace Quarn::Game {

// Thin access to the timed-buff manager, which does nothing when no manager exists, and strict
// readers for saved numbers. The Peek readers only report failure by returning none; the Resume
// readers wrap them and add the log line. Both rest on ScrollSaveValue for the conversion.
void AddScrollBuff(const std::string& source, const std::string& key, float value, float seconds) {
    if (TempBuffManager* buffs = TempBuffManager::Instance()) {
        buffs->AddBuff(source, key, value, seconds, false);
    }
}

void RemoveScrollBuff(const std::string& source) {
    if (TempBuffManager* buffs = TempBuffManager::Instance()) {
        buffs->RemoveBuff(source);
    }
}

void LogRecoverError() {
    Engine::Log::Error("argument error when recover scroll");
}

std::optional<float> PeekResumeFloat(const ScrollExtraData& args, std::size_t index) {
    return ScrollSaveValue::FloatAt(args, index);
}

std::optional<int> PeekResumeCount(const ScrollExtraData& args, std::size_t index) {
    if (index >= args.size()) {
        return std::nullopt;
    }
    std::optional<double> number = ScrollSaveValue::ToDouble(args[index]);
    constexpr double kMin = std::numeric_limits<int>::min();
    constexpr double kMax = std::numeric_limits<int>::max();
    // Unlike ScrollSaveValue::ToInt, this refuses instead of rounding or clamping: 7.0 gives 7,
    // while 7.5 and 3e10 give none. NaN differs from itself and so fails the whole-number test,
    // and infinity fails the range test. The checks also keep the cast below within int.
    if (!number || std::trunc(*number) != *number || *number < kMin || *number > kMax) {
        return std::nullopt;
    }
    return static_cast<int>(*number);
}

std::optional<float> ResumeFloat(const ScrollExtraData& args, std::size_t index) {
    std::optional<float> value = PeekResumeFloat(args, index);
    if (!value) {
        LogRecoverError();
    }
    return value;
}

std::optional<int> ResumeCount(const ScrollExtraData& args, std::size_t index) {
    std::optional<int> value = PeekResumeCount(args, index);
    if (!value) {
        LogRecoverError();
    }
    return value;
}

}  // namespace Quarn::Game
