// UpgradeSkillLookup: how scrolls reach the run hero's upgrade skills and their process assets.
#include "scrolls/upgrade/UpgradeSkillLookup.h"

#include "creatures/hero/BaseHero.h"
#include "creatures/skills/SkillConfig.h"
#include "creatures/skills/upgrade/ActiveSkillProcess.h"
#include "creatures/skills/upgrade/PassiveSkillContainer.h"
#include "run/GameManager.h"
#include "run/PlayData.h"

namespace Quarn::Game {

// These lookups lead from a run to its hero and on to either a gained skill or a configured
// process. Each step passes a missing link on as null, so callers need only one check on the
// result.
BaseHero* RunHeroOrNull(GameManager* run) {
    return run != nullptr ? run->GameData().Hero() : nullptr;
}

Skill::BaseSkill* GainedUpgradeSkill(GameManager* run, const std::string& skillName) {
    BaseHero* hero = RunHeroOrNull(run);
    return hero != nullptr ? hero->GetActiveSkill(skillName) : nullptr;
}

std::shared_ptr<Skill::ActiveSkillProcess> UpgradeSkillProcess(GameManager* run,
                                                               const std::string& skillName) {
    BaseHero* hero = RunHeroOrNull(run);
    std::shared_ptr<const Skill::SkillConfig> config;
    // The order of the tests matters: hero and container are checked before use, and config is
    // read only after the lookup has succeeded.
    if (hero == nullptr || !hero->activeSkillContainer ||
        !hero->activeSkillContainer->TryGetSkillConfig(skillName, config)) {
        return nullptr;
    }
    // The cast yields null for a process of another type, and on success the result shares
    // ownership with the configuration.
    return std::dynamic_pointer_cast<Skill::ActiveSkillProcess>(config->skillProcess);
}

}  // namespace Quarn::Game
