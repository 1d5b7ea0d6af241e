// TableSource: where an authored table comes from, and the console report of its problems.
#include "framework/tables/TableSource.h"

#include "engine/core/Log.h"

namespace Quarn::Game {

void TableSource::Warn(std::string_view path, std::string_view message) {
    ++problems_;
    if (path.empty()) {
        Engine::Log::Warning("{}: {}", file_, message);
    } else {
        Engine::Log::Warning("{}: {}: {}", file_, path, message);
    }
}

void TableSource::Error(std::string_view path, std::string_view message) {
    ++problems_;
    if (path.empty()) {
        Engine::Log::Error("{}: {}", file_, message);
    } else {
        Engine::Log::Error("{}: {}: {}", file_, path, message);
    }
}

}  // namespace Quarn::Game
