// TempBuffName: the list of every source name.
#include "run/buffs/TempBuffName.h"

namespace Quarn::Game {

// Builds a new list of the declared source names on each call, closed by an empty string that
// callers walking it must expect. The list is written out by hand, so a new constant appears in it
// only once it is added here as well, at the place it has in the declaration.
std::vector<std::string> TempBuffName::GetAllName() {
    return {
        ThunderStrike,    SuperHero,
        ShadowSword,      FirepowerOverload,
        DeathArrival,     ChargeBurst,
        BackFlip,         BerserkWill,
        EyeForEye,        NoHurtBoost,
        SwordKillBoost,   ArrowKillBoost,
        ArrowSwordSurge,  HurtCritRateUp,
        HardDefense,      SkyWalker,
        BerserkChain,     NeverMissEnemy,
        SoulHarvestLayer, RumbleAttack,
        DoubleEdgeBlade,  DungeonExpert,
        BossCritDmgStack, EnemyCritRateStack,
        WealthHarvest,    ScrollCollector,
        CritChargeUp,     CurseCount,
        LastStandFight,   BountyHunter,
        BigFlySword,      BigArrow,
        ThunderSword,     ThunderArrow,
        MultiArrow,       MultiSword,
        ReviveSheild,     Pet_C_03,
        Pet_C_04,         Pet_A_03,
        Pet_A_04,         Pet_A_05,
        Pet_SS_03,        Pet_SS_04,
        Pet_SS_05,        "",
    };
}

}  // namespace Quarn::Game
