// ShopScreens: the shop's lobby screens (gem offers, packs, black market, stamina offers, VIP
// cards, sale pack) and the resource bar.
#pragma once

#include <vector>

#include "framework/buybuttons/IAPProductConfig.h"

namespace Engine {
class SceneObject;
class TemplateRegistry;
}  // namespace Engine

namespace Quarn::Content {

inline constexpr float kGemSectionHeight = 620.0f;
inline constexpr float kPackSectionHeight = 420.0f;

/// One period of packs on the store page.
struct PackPeriod {
    const char* name;
    Store::IAPProductConfig::LimitType limitType;
};
const std::vector<PackPeriod>& PackPeriods();

/// The gem offers with the advertisement list shown while they are switched off.
void BuildGemSection(Engine::SceneObject& section);
/// One period's packs with the countdown to the period's end.
void BuildPackSection(Engine::SceneObject& section, const PackPeriod& period);
/// The pack and VIP card buttons of the battle page's grid.
void AddShopButtons(Engine::SceneObject& battleGrid);
/// The top bar: the player's name, the currencies and stamina with its countdown, and the
/// button that opens the stamina offers.
void BuildResourceBar(Engine::SceneObject& top);
/// The black market, stamina offers, VIP card and sale-pack panels.
void RegisterShopTemplates(Engine::TemplateRegistry& templates);

}  // namespace Quarn::Content
