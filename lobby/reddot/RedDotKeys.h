// RedDotKeys: the badge keys the lobby's screens and rules share.
#pragma once

#include <string>
#include <vector>

namespace Quarn::RedDot::RedDotKeys {

namespace Store {
inline constexpr const char* Main = "Store";
inline constexpr const char* FreeGem = "Store.FreeGem";
inline constexpr const char* FreePack = "Store.FreePack";
}  // namespace Store
namespace Quest {
inline constexpr const char* Main = "Quest";
}
namespace ScrollBook {
inline constexpr const char* Main = "ScrollBook";
}
namespace Battle {
inline constexpr const char* Main = "Battle";
inline constexpr const char* ChapterQuest = "Battle.ChapterQuest";
}  // namespace Battle
namespace Enhance {
inline constexpr const char* Main = "Enhance";
inline constexpr const char* GoldEnhance = "Enhance.Gold";
inline constexpr const char* Talent = "Enhance.Talent";
inline constexpr const char* Pet = "Enhance.Pet";
inline constexpr const char* Flag = "Enhance.Flag";
}  // namespace Enhance
namespace BlackMarket {
inline constexpr const char* Main = "BlackMarket";
}
namespace VIPCard {
inline constexpr const char* Main = "VIPCard";
}
namespace Challenge {
inline constexpr const char* Main = "Challenge";
}

/// Every predefined key of the catalogue, each group headed by "---" + group + "---", in
/// catalogue order; a key outside it is a custom key.
const std::vector<std::string>& GetAllAttribute();
/// Whether key is one of the catalogue's predefined keys.
bool IsPredefined(const std::string& key);

}  // namespace Quarn::RedDot::RedDotKeys
