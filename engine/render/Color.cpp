/*
 * Parses hex colour text, blends colours and rounds float channels to bytes.
 */
#include "engine/render/Color.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Hex.h"

namespace Engine {

std::optional<Color> Color::FromHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    }
    if (text.size() != 3 && text.size() != 6 && text.size() != 8) {
        return std::nullopt;
    }
    // The length check above keeps every index within these eight slots.
    int digits[8] = {};
    for (size_t i = 0; i < text.size(); ++i) {
        digits[i] = Hex::DigitValue(text[i]);
        if (digits[i] < 0) {
            return std::nullopt;
        }
    }
    if (text.size() == 3) {
        // Times 17 repeats a hex digit: F is 15 and 15 * 17 = 255, while 8 gives 136, which is
        // 0x88.
        return FromBytes(static_cast<uint8_t>(digits[0] * 17), static_cast<uint8_t>(digits[1] * 17),
                         static_cast<uint8_t>(digits[2] * 17));
    }
    auto byte = [&](int i) { return static_cast<uint8_t>(digits[i] * 16 + digits[i + 1]); };
    return FromBytes(byte(0), byte(2), byte(4), text.size() == 8 ? byte(6) : uint8_t{255});
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                 a.a + (b.a - a.a) * t};
}

// Clamping first keeps the cast from wrapping: 1.2 gives 255, and 0.5 becomes 127.5, which lround
// takes up to 128.
uint8_t Color::ToByte(float channel) {
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace Engine
