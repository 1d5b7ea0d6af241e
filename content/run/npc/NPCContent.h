// NPCContent: the run's non-player characters and their spawner.
#pragma once

#include "run/npc/NPCBlackSmithTrigger.h"

namespace Engine {
class Scene;
class TemplateRegistry;
}  // namespace Engine

namespace Quarn::Creature::NPC {
class NPCSpawnManager;
}

namespace Quarn::Content {

/// Template keys of the four characters (their configurations' AssetRefPrefab3D).
inline constexpr const char* kAngelTemplate = "NPC/Angel";
inline constexpr const char* kDevilTemplate = "NPC/Devil";
inline constexpr const char* kMerchantTemplate = "NPC/Merchant";
inline constexpr const char* kBlackSmithTemplate = "NPC/BlackSmith";

/// Registers the four characters: a coloured body with a trigger volume and the character's
/// trigger, titled by its event-area name. The blacksmith offers what drawWeapons gives (unset:
/// the running game's scroll manager).
void RegisterNPCTemplates(Engine::TemplateRegistry& templates,
                          Game::NPCBlackSmithTrigger::ScrollDraw drawWeapons = {});

/// Adds the run scene's character spawner, loading from templates.
Creature::NPC::NPCSpawnManager& BuildNPCSpawnManager(Engine::Scene& scene,
                                                     Engine::TemplateRegistry& templates);

}  // namespace Quarn::Content
