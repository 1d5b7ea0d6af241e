// GiftConfig: the gifts that the lobby hands out, read from the remote gift file.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Network {

/// One gift of the gift file: its id (claimed once per player), the message of its dialog, the
/// items it grants (save field names to amounts) and who may claim it ("av8d" = everyone).
struct Gift {
    std::string gift_id;
    std::string msg;
    std::map<std::string, std::int32_t> rewards;
    std::vector<std::string> player_ids;
};

/// The gift list of the remote gift file, in file order. Construction throws when the text is
/// not a JSON object, an element of "gift" is not an object or a gift lacks its "rewards"
/// object: an unreadable gift file is ignored as a whole, never half-read.
class GiftConfig {
public:
    /// Parses the gift file's text.
    explicit GiftConfig(std::string_view data);
    /// Replaces the list with the gifts of the object's "gift" array.
    void ApplyConfig(const nlohmann::ordered_json& json);

    std::vector<Gift> gifts;
};

}  // namespace Quarn::Network
