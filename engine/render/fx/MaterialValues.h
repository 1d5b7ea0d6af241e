#pragma once

#include <glm/vec4.hpp>
#include <map>
#include <string>
#include <string_view>

#include "engine/render/Color.h"

namespace Engine {

/// The material values of one renderer instance, by name ("_Progress", "_YMin", "_Color"):
/// setting them on one renderer never touches another that looks the same. Renderers read
/// "_Color" as a tint over their own colour; other names are kept for whatever draws them.
class MaterialValues {
public:
    void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    /// The float of that name, or `fallback` when it was never set.
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    bool HasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }

    void SetColor(std::string_view name, const Color& value) { colors_[std::string(name)] = value; }
    Color GetColor(std::string_view name, const Color& fallback = Color::White()) const;
    bool HasColor(std::string_view name) const { return colors_.find(name) != colors_.end(); }

    void SetVector(std::string_view name, const glm::vec4& value) {
        vectors_[std::string(name)] = value;
    }
    glm::vec4 GetVector(std::string_view name, const glm::vec4& fallback = glm::vec4(0.0f)) const;

    /// Forgets every value.
    void Clear();

private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, glm::vec4, std::less<>> vectors_;
};

}  // namespace Engine
