// The objects the battle scrolls of pets and the rebound scrolls show: the pets' shots, the roar
// and the rebound flash, each under the template key its scroll names.
#pragma once

namespace Engine {
class TemplateRegistry;
}  // namespace Engine

namespace Quarn::Content {

/// Registers "PetShot_Fire", "PetShot_Ice", "PetShot_Thunder", "PetShot_Curse",
/// "PetRoar_Effect" and "Scroll_ReboundFlash".
void RegisterBattleEffectTemplates(Engine::TemplateRegistry& templates);

}  // namespace Quarn::Content
