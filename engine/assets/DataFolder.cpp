// DataFolder: where the authored data of this run lives.
#include "engine/assets/DataFolder.h"

#include <cstdlib>

namespace Engine {

DataFolder DataFolder::FromEnvironment(std::filesystem::path fallback) {
    if (const char* dir = std::getenv("QUARN_DATA_DIR"); dir != nullptr && *dir != '\0') {
        return DataFolder(dir);
    }
    return DataFolder(std::move(fallback));
}

}  // namespace Engine
