/*
 * Keeps the extra buff time and extra buffs that are added to an active skill while it is in use.
 * The data builds up in extendData until ResetProcess or ClearExtendData empties it.
 */
#include "creatures/skills/upgrade/ActiveSkillProcess.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Quarn::Skill {

void ActiveSkillProcess::ResetProcess() {
    BaseSkillProcess::ResetProcess();
    ClearExtendData();
}

void ActiveSkillProcess::AddExtendTime(float extendTime) {
    // Calls add up: 2, then 3, then -2 leaves 3 seconds.
    extendData.AllBuffExtendTime += extendTime;
}

void ActiveSkillProcess::AddExtendBuff(const std::string& key, float value) {
    auto& buffs = extendData.Buffs;
    // On a duplicate key the first value stays; the two are not summed.
    if (std::any_of(buffs.begin(), buffs.end(),
                    [&key](const Game::AbilityBuffData& buff) { return buff.key == key; })) {
        Engine::Log::Error("add extend buff but has same key {}", key);
        return;
    }
    buffs.push_back(Game::AbilityBuffData{key, value});
}

void ActiveSkillProcess::RemoveExtendBuff(const std::string& key) {
    auto& buffs = extendData.Buffs;
    const auto found = std::find_if(buffs.begin(), buffs.end(),
                                    [&key](const auto& buff) { return buff.key == key; });
    if (found != buffs.end()) {
        buffs.erase(found);
    }
}

void ActiveSkillProcess::ClearExtendData() {
    // Assigning a fresh struct returns each field to its default, including ones added later.
    extendData = ExtendData{};
}

}  // namespace Quarn::Skill
