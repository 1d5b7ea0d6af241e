// WormUltSkillProcess: a straight shot whose cooldown shrinks cast after cast.
#pragma once

#include <vector>

#include "enemy_skills/processes/StraightProjectileSkillProcess.h"

namespace Quarn::Game {

/// Each cast first cuts the bound skill's full cooldown by the next share of minusCDList;
/// after resetCDCount casts the next one gives the cooldown back and the cycle restarts. The
/// counters live in the asset and start again at every binding. Then it fires as the straight
/// shot does (sound first; half a second more when it has an aim object, none shown).
class WormUltSkillProcess : public StraightProjectileSkillProcess {
public:
    WormUltSkillProcess() {
        rotateToHeroDuration = 0.3f;
        IsAimHero = true;
        soundBeforeAim_ = true;
        showAimObj_ = false;
        aimWait_ = kAimWait;
    }
    void InitProcess(Creature::Creature& creature) override;
    /// The cooldown cut and count of one cast.
    void CutCooldown();

    std::vector<float> minusCDList;
    int resetCDCount = 30;
    int minusCDIndex = 0;
    int fireTimes = 0;
    float fullCD = 0.0f;

    static constexpr float kAimWait = 0.5f;

protected:
    void BeginCast() override { CutCooldown(); }
};

}  // namespace Quarn::Game
