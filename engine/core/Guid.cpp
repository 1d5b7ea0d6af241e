/*
 * Creates identifiers from kernel randomness and converts them to and from text. Both text
 * directions go through Hex: Parse drops the dashes and decodes the remaining digits, while
 * ToString encodes the bytes and puts the dashes back. NewGuid stamps the version and variant
 * bits, but Parse keeps whatever bits the text carries.
 */
#include "engine/core/Guid.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Hex.h"

namespace Engine {

Guid Guid::NewGuid() {
    std::array<uint8_t, 16> bytes{};
    size_t filled = 0;
    // getrandom may deliver fewer bytes than asked, so each pass requests only the remainder; a
    // call interrupted by a signal is simply repeated.
    while (filled < bytes.size()) {
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::runtime_error("Guid: the system random source failed");
        }
        filled += static_cast<size_t>(got);
    }
    // Only the high four bits change: 0xAB becomes 0x4B.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return Guid(bytes);
}

std::optional<Guid> Guid::Parse(std::string_view text) {
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' ||
        text[23] != '-') {
        return std::nullopt;
    }
    std::string digits;
    digits.reserve(32);
    for (const std::string_view group : {text.substr(0, 8), text.substr(9, 4), text.substr(14, 4),
                                         text.substr(19, 4), text.substr(24, 12)}) {
        digits.append(group);
    }
    // Decode also rejects a dash left inside a group, since it is not a hex digit.
    const std::optional<std::vector<uint8_t>> bytes = Hex::Decode(digits);
    if (!bytes || bytes->size() != 16) {
        return std::nullopt;
    }
    std::array<uint8_t, 16> value{};
    std::copy(bytes->begin(), bytes->end(), value.begin());
    return Guid(value);
}

std::string Guid::ToString() const {
    const std::string digits = ToHex();
    std::string out;
    out.reserve(36);
    for (size_t i = 0; i < digits.size(); ++i) {
        // These offsets count digits, not output characters, so the dashes land at text positions
        // 8, 13, 18 and 23, where Parse expects them.
        if (i == 8 || i == 12 || i == 16 || i == 20) {
            out.push_back('-');
        }
        out.push_back(digits[i]);
    }
    return out;
}

std::string Guid::ToHex() const {
    return Hex::Encode(bytes_);
}

bool Guid::IsEmpty() const {
    for (uint8_t b : bytes_) {
        if (b != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace Engine
