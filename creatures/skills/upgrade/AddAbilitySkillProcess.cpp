#include "creatures/skills/upgrade/AddAbilitySkillProcess.h"

#include <algorithm>

#include "creatures/hero/BaseHero.h"
#include "engine/async/Awaitables.h"
#include "engine/async/Cancellation.h"
#include "run/GameManager.h"
#include "run/buffs/TempBuffManager.h"

namespace Quarn::Skill {

namespace {

Game::TempBuffManager* Buffs() {
    return Game::TempBuffManager::IsExist() ? Game::TempBuffManager::Instance() : nullptr;
}

}  // namespace

std::vector<Game::AbilityBuffData> AddAbilitySkillProcess::CombineExtendBuff() const {
    std::vector<Game::AbilityBuffData> combined;
    combined.reserve(buffDatas.size() + extendData.Buffs.size());
    for (const auto& buff : buffDatas) {
        combined.push_back(buff.Copy());
    }
    for (const auto& extra : extendData.Buffs) {
        const auto same =
            std::find_if(combined.begin(), combined.end(),
                         [&extra](const auto& buff) { return buff.key == extra.key; });
        if (same != combined.end()) {
            same->value += extra.value;
        } else {
            combined.push_back(extra.Copy());
        }
    }
    return combined;
}

Engine::Task<void> AddAbilitySkillProcess::SkillStart(Creature::Creature* creature) {
    const float duration = buffExistTime + extendData.AllBuffExtendTime;
    const std::vector<Game::AbilityBuffData> buffs = CombineExtendBuff();
    // The run is held apart from the caster: the end is announced even when the caster is gone.
    // A start without a caster (the asset tried from its button) is the bound creature's.
    const Creature::Creature* caster = creature != nullptr ? creature : this->creature.Get();
    const Engine::Ref<Game::GameManager> run =
        caster != nullptr ? caster->gameManager : Engine::Ref<Game::GameManager>();
    if (Game::TempBuffManager* manager = Buffs()) {
        if (!buffs.empty()) {
            for (const auto& buff : buffs) {
                manager->AddBuff(buffSourceName, buff.key, buff.value, duration, false);
            }
        } else if (forceShowTempBuff) {
            manager->AddBuff(buffSourceName, "", 0.0f, duration, false);
        }
    }
    if (Game::BaseHero* hero = RunHero(caster)) {
        hero->OnStartActiveSkill.Invoke(this);
    }
    // The wait ends early when the caster is destroyed (also from the button, outside any task
    // of the caster), and the period is still announced as over.
    const Engine::CancellationToken casterGone =
        creature != nullptr ? creature->DestroyToken() : Engine::CancellationToken{};
    auto wait = Engine::Delay(duration, casterGone).Quietly();
    co_await wait;
    Game::GameManager* ended = run.Get();
    if (Game::BaseHero* hero = ended != nullptr ? ended->GameData().Hero() : nullptr) {
        hero->OnEndActiveSkill.Invoke(this);
    }
}

}  // namespace Quarn::Skill
