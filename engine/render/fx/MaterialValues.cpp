/*
 * Looks values up by name in three maps, one per type, so a float and a colour may share a name; a
 * lookup never inserts.
 */
#include "engine/render/fx/MaterialValues.h"

namespace Engine {

float MaterialValues::GetFloat(std::string_view name, float fallback) const {
    // The map's std::less<> lets find compare the string_view directly, without building a
    // std::string.
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}

Color MaterialValues::GetColor(std::string_view name, const Color& fallback) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? fallback : it->second;
}

glm::vec4 MaterialValues::GetVector(std::string_view name, const glm::vec4& fallback) const {
    auto it = vectors_.find(name);
    return it == vectors_.end() ? fallback : it->second;
}

void MaterialValues::Clear() {
    floats_.clear();
    colors_.clear();
    vectors_.clear();
}

}  // namespace Engine
