// UpgradeSkillLookup: how scrolls reach the run hero's upgrade skills and their process assets.
#pragma once

#include <memory>
#include <string>

#include "run/RunForward.h"

namespace Quarn::Skill {
class ActiveSkillProcess;
class BaseSkill;
}  // namespace Quarn::Skill

namespace Quarn::Game {

// Each looks in the run handed in (the scroll's run; null: none).

/// The run's hero, or null without a run or a hero.
BaseHero* RunHeroOrNull(GameManager* run);

/// The first upgrade skill the run's hero has gained under that name (ordinal), or null.
Skill::BaseSkill* GainedUpgradeSkill(GameManager* run, const std::string& skillName);

/// The process asset of the upgrade skill of that name in the run hero's upgrade-skill
/// container, whether the hero has gained the skill or not; null without a hero, a container, a
/// configuration of that name or when its process is no active-skill process. The asset is
/// shared by every cast of the skill, so what a scroll changes on it holds for later casts.
std::shared_ptr<Skill::ActiveSkillProcess> UpgradeSkillProcess(GameManager* run,
                                                               const std::string& skillName);

}  // namespace Quarn::Game
