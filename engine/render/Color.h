// Engine::Color: a straight-alpha RGBA colour in 0..1 floats.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Engine {

/// A colour as the renderer and the UI use it: four floats, straight (not premultiplied) alpha.
/// Kept as floats so that tints and canvas-group alphas multiply without rounding drift; it is
/// converted to bytes only when handed to the back end.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    /// Builds a colour from 0..255 channel values.
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    /// Parses "#RGB", "#RRGGBB" or "#RRGGBBAA" (the '#' optional); nullopt when malformed.
    static std::optional<Color> FromHex(std::string_view text);
    /// Linear interpolation of every channel, t clamped to 0..1.
    static Color Lerp(const Color& a, const Color& b, float t);

    /// The same colour with its alpha multiplied by factor.
    constexpr Color WithAlphaScaled(float factor) const { return Color{r, g, b, a * factor}; }
    /// Channel as a byte, clamped and rounded.
    static uint8_t ToByte(float channel);

    constexpr Color operator*(const Color& o) const {
        return Color{r * o.r, g * o.g, b * o.b, a * o.a};
    }
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return Color{1, 1, 1, 1}; }
    static constexpr Color Black() { return Color{0, 0, 0, 1}; }
    static constexpr Color Clear() { return Color{0, 0, 0, 0}; }
};

}  // namespace Engine
