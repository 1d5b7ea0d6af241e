// ChainResume: reading the one counter some chain levels and heal scrolls keep for a resume.
#include "scrolls/chains/ChainResume.h"

#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "scrolls/core/ScrollSaveValue.h"

namespace Quarn::Game {

bool ReadResumeCount(const ScrollExtraData& args, std::int32_t& count) {
    const std::optional<double> saved =
        args.empty() ? std::nullopt : ScrollSaveValue::ToDouble(args[0]);
    if (!saved || !std::isfinite(*saved) || *saved != std::trunc(*saved)) {
        Engine::Log::Error("argument error when recover scroll");
        return false;
    }
    count = ScrollSaveValue::ToInt(args[0], count);
    return true;
}

}  // namespace Quarn::Game
