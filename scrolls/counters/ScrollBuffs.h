// ScrollBuffs: the timed buffs scrolls give the hero, and reading their resume numbers.
#pragma once

#include <optional>
#include <string>

#include "scrolls/BaseGameScroll.h"

namespace Quarn::Game {

/// A buff meant to last for the rest of the run.
inline constexpr float kRunLongBuffSeconds = 2147483648.0f;

/// Gives or refreshes the buff (source, key) in the run's timed-buff manager, shown with its
/// icon; nothing outside a run scene.
void AddScrollBuff(const std::string& source, const std::string& key, float value, float seconds);
/// Undoes every buff of the source; nothing outside a run scene or without one.
void RemoveScrollBuff(const std::string& source);

/// Resume numbers of the in-run record. The record is JSON, so a number stored as a float may
/// come back as a whole number (an int or a long), and a count as a double: each reader takes
/// any number kind or its text. None, after the error "argument error when recover scroll",
/// when the element is missing or no number (a count must also be whole).
std::optional<float> ResumeFloat(const ScrollExtraData& args, std::size_t index);
std::optional<int> ResumeCount(const ScrollExtraData& args, std::size_t index);
/// The same without logging, for a scroll that reads several and logs once.
std::optional<float> PeekResumeFloat(const ScrollExtraData& args, std::size_t index);
std::optional<int> PeekResumeCount(const ScrollExtraData& args, std::size_t index);
/// Logs "argument error when recover scroll".
void LogRecoverError();

}  // namespace Quarn::Game
