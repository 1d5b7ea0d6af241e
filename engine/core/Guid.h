// Engine::Guid: 128-bit random identifiers from the operating system's secure source.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// A random (version 4) identifier. The 16 bytes come from the operating system's secure
/// random source (getrandom), never from the seeded game random, so identifiers cannot be
/// predicted or repeated by reseeding.
class Guid {
public:
    /// The all-zero identifier.
    Guid() = default;
    /// An identifier with exactly these bytes.
    explicit Guid(const std::array<uint8_t, 16>& bytes) : bytes_(bytes) {}

    /// A fresh random identifier; throws std::runtime_error if the OS source fails.
    static Guid NewGuid();
    /// Parses "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" (either case); nullopt when malformed.
    static std::optional<Guid> Parse(std::string_view text);

    /// Lower-case "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx".
    std::string ToString() const;
    /// Lower-case 32 hex digits without dashes.
    std::string ToHex() const;
    /// The raw bytes.
    const std::array<uint8_t, 16>& Bytes() const { return bytes_; }
    /// Whether every byte is zero.
    bool IsEmpty() const;

    bool operator==(const Guid&) const = default;
    auto operator<=>(const Guid&) const = default;

private:
    std::array<uint8_t, 16> bytes_{};
};

}  // namespace Engine
