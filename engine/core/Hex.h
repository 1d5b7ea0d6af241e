// Hex: hexadecimal text for bytes, both ways.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Hexadecimal text of bytes: two digits per byte, no separators, no prefix. Writing picks the
/// case; reading accepts both and refuses odd lengths and non-digits instead of guessing.
class Hex {
public:
    enum class Case { Lower, Upper };

    /// Two hex digits per byte, in the given case.
    static std::string Encode(std::span<const std::uint8_t> bytes, Case letterCase = Case::Lower);
    /// The bytes of a hex text (either case), or nothing when the length is odd or a character
    /// is not a hex digit.
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
    /// The value of one hex digit (either case), or -1 for any other character.
    static int DigitValue(char c);
};

}  // namespace Engine
