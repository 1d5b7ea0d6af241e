// Hex: hexadecimal text for bytes, both ways.
#include "engine/core/Hex.h"

namespace Engine {

int Hex::DigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        // For example, 'c' gives 2 + 10 = 12.
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::string Hex::Encode(std::span<const std::uint8_t> bytes, Case letterCase) {
    const char* digits = letterCase == Case::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    text.resize(bytes.size() * 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The high four bits come first: 0x3F is written as "3f" in lower case.
        text[2 * i] = digits[bytes[i] >> 4];
        text[2 * i + 1] = digits[bytes[i] & 0x0F];
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> Hex::Decode(std::string_view text) {
    // Empty text has an even length, so it decodes to an empty vector rather than nullopt.
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(text.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = DigitValue(text[2 * i]);
        const int low = DigitValue(text[2 * i + 1]);
        // This must precede the shift, because a -1 would otherwise be merged into the byte.
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // "a7" gives (10 << 4) | 7 = 167, which is 0xA7.
        bytes[i] = static_cast<std::uint8_t>((high << 4) | low);
    }
    return bytes;
}

}  // namespace Engine
