// GiftConfig: the gifts that the lobby hands out, read from the remote gift file.
#include "framework/online/GiftConfig.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/services/Json.h"
#include "framework/online/ConfigValues.h"

namespace Quarn::Network {

GiftConfig::GiftConfig(std::string_view data) {
    std::string error;
    const auto json = Engine::Json::ParseObject(data, &error);
    if (!json) {
        throw std::runtime_error("the gift file is refused: " + error);
    }
    ApplyConfig(*json);
}

void GiftConfig::ApplyConfig(const nlohmann::ordered_json& json) {
    // Gifts gather in a local list and reach the member only at the end, so a throw on a later
    // gift leaves the earlier list whole.
    std::vector<Gift> read;
    const auto list = json.find("gift");
    if (list != json.end()) {
        // A "gift" that is no array reads as no gifts, like any other list of the file.
        const nlohmann::ordered_json elements =
            list->is_array() ? *list : nlohmann::ordered_json::array();
        if (!list->is_array()) {
            // Called just for its console warning; the empty list it returns is dropped.
            ConfigValues::ToTextList(*list, "gift");
        }
        for (const auto& element : elements) {
            if (!element.is_object()) {
                throw std::runtime_error("the gift file holds a gift that is not an object");
            }
            Gift gift;
            // The id, the players and the message are optional and stay empty when absent. A
            // numeric id such as 1001 becomes the text "1001".
            if (const auto id = element.find("gift_id"); id != element.end()) {
                gift.gift_id = ConfigValues::ToText(*id);
            }
            if (const auto players = element.find("player_ids"); players != element.end()) {
                gift.player_ids = ConfigValues::ToTextList(*players, "player_ids");
            }
            const auto rewards = element.find("rewards");
            // The id is read before this test so that the error can name the gift.
            if (rewards == element.end() || !rewards->is_object()) {
                throw std::runtime_error("gift '" + gift.gift_id + "' has no 'rewards' object");
            }
            for (const auto& [item, amount] : rewards->items()) {
                // The item name doubles as the key in the error text, so a bad amount names its
                // item.
                gift.rewards[item] = ConfigValues::ToInt(amount, item);
            }
            if (const auto message = element.find("msg"); message != element.end()) {
                gift.msg = ConfigValues::ToText(*message);
            }
            read.push_back(std::move(gift));
        }
    }
    // Also reached when "gift" is absent, in which case an empty list replaces the earlier one.
    gifts = std::move(read);
}

}  // namespace Quarn::Network
