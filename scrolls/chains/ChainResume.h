// ChainResume: reading the one counter some chain levels and heal scrolls keep for a resume.
#pragma once

#include <cstdint>

#include "scrolls/BaseGameScroll.h"

namespace Quarn::Game {

/// The counter stored as the first resume number. The in-run record is JSON, so a count written
/// as a whole number may come back as an int, a long, a float, a double or its text: any of
/// them holding a whole value is the count. False, with the error log "argument error when
/// recover scroll", when there is no first number or it is not whole; count is then unchanged.
bool ReadResumeCount(const ScrollExtraData& args, std::int32_t& count);

}  // namespace Quarn::Game
