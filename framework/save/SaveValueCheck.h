// SaveValueCheck: the ranges a save record's values must lie in, checked and repaired.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Quarn::Common {

class GameSave;

/// The value rules a save record must keep beyond its text's syntax: every counted resource
/// (the logged currencies, cards and stamina) lies from 0 to `kMaxAmount`, the player's name
/// and ids have sane lengths, and the record names its account.
///
/// A transferred save (another device's, through the server) is refused when it breaks any of
/// them (`Problems`); the stored save of this device is repaired instead (`Repair`), so that a
/// value damaged on disk never costs the player the rest of the record.
class SaveValueCheck {
public:
    /// The largest amount of a counted resource: far above anything the game grants, far below
    /// where sums of two amounts could leave the 64-bit range.
    static constexpr std::int64_t kMaxAmount = 1'000'000'000'000'000;
    /// The longest player name in bytes (sixteen characters of up to four bytes each).
    static constexpr std::size_t kMaxNameBytes = 64;
    /// The longest user id or device code in bytes.
    static constexpr std::size_t kMaxIdBytes = 128;

    /// Every rule the record breaks, one sentence each; empty when it keeps them all. A record
    /// without a user id breaks one when `requireUserID` (a transfer names its account).
    static std::vector<std::string> Problems(GameSave& record, bool requireUserID);
    /// Brings counted resources below 0 (but gold, which the lobby repairs with its own report)
    /// or above `kMaxAmount` into range and cuts an overlong name or id; one sentence per change.
    static std::vector<std::string> Repair(GameSave& record);
};

}  // namespace Quarn::Common
