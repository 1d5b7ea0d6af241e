// ShopCommon: the small steps every shop screen shares.
#pragma once

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/save/QuarnItem.h"

namespace Quarn::Common {
class GameSave;
}
namespace Quarn::Game {
struct ScrollData;
}

namespace Quarn::Lobby::Shop {

using ItemList = std::vector<std::shared_ptr<Common::QuarnItem>>;

/// The live save, or null (with a console error naming who asked) when there is none.
Common::GameSave* LiveSave(const char* who);
/// Writes the save at once, so a purchase and what it granted are kept together.
void SaveNow();
/// Shows the reward dialog: "Common_YouGet", no text, the items, one green "Common_OK" that
/// closes it.
void ShowYouGet(const ItemList& items);
/// The same for plain items.
void ShowYouGet(std::vector<Common::QuarnItem> items);
/// The shown name of a scroll.
std::string ScrollName(const Game::ScrollData& scroll);
/// The localized text of key with its {0}, {1}... filled; a text that is no format shows as
/// it stands (with a console error), never breaking the screen.
std::string LocalizedText(const std::string& key);
void ReportBadFormat(const std::string& key);
template <class... Args>
std::string Formatted(const std::string& key, const Args&... args) {
    const std::string text = LocalizedText(key);
    try {
        return fmt::format(fmt::runtime(text), args...);
    } catch (const fmt::format_error&) {
        ReportBadFormat(key);
        return text;
    }
}
/// Whether the remote configuration's hide_iap lists the product key.
bool IsHiddenProduct(const std::string& key);
/// Whether rewarded advertisements are switched on (true without a remote configuration).
bool IsAdEnabled();

}  // namespace Quarn::Lobby::Shop
