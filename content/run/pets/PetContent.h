// The authored pets and animal summons: the deployed pets' models, and the dog and the dragon
// with their bullet and summon skills.
#pragma once

#include <memory>

#include "engine/assets/ObjectTemplate.h"

namespace Engine {
class TemplateRegistry;
}  // namespace Engine

namespace Quarn::Skill {
class SkillConfig;
}  // namespace Quarn::Skill

namespace Quarn::Content {

/// The dog: a low brown block with a trigger ball that bites what it was sent after.
const Engine::ObjectTemplate& DogTemplate();
/// The dragon: a red body bobbing on a child node, spitting DragonBulletTemplate.
const Engine::ObjectTemplate& DragonTemplate();
/// The dragon's bullet: a small orange trigger ball that flies and hurts one enemy.
const Engine::ObjectTemplate& DragonBulletTemplate();
/// The summon skills counted by the sheet's Pet_DogCount and Pet_DragonCount.
std::shared_ptr<const Skill::SkillConfig> DogSkillConfigAsset();
std::shared_ptr<const Skill::SkillConfig> DragonSkillConfigAsset();
/// Registers the models of the catalogued pets under their model keys (pet_config.json's
/// pet3DPrefab), each a small coloured shape carrying BasePet, and the shots and effects of
/// the battle scrolls.
void RegisterPetTemplates(Engine::TemplateRegistry& templates);

}  // namespace Quarn::Content
