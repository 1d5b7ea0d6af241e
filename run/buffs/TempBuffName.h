// TempBuffName: the source names of the timed buffs.
#pragma once

#include <string>
#include <vector>

namespace Quarn::Game {

/// The sources of timed buffs that the icon table and the saved run know by name: active
/// skills, scrolls, passive skills, the revive shield and pets. Map triggers use the source
/// "TempBuffTrigger", which has no constant here. "ReviveSheild" is the authored spelling, kept
/// as a data key.
struct TempBuffName {
    static constexpr const char* ThunderStrike = "ActiveSkill_ThunderStrike";
    static constexpr const char* SuperHero = "ActiveSkill_SuperHero";
    static constexpr const char* ShadowSword = "ActiveSkill_ShadowSword";
    static constexpr const char* FirepowerOverload = "ActiveSkill_FirepowerOverload";
    static constexpr const char* DeathArrival = "ActiveSkill_DeathArrival";
    static constexpr const char* ChargeBurst = "ActiveSkill_ChargeBurst";
    static constexpr const char* BackFlip = "ActiveSkill_BackFlip";
    static constexpr const char* BerserkWill = "Scroll_BerserkWill";
    static constexpr const char* EyeForEye = "Scroll_EyeForEye";
    static constexpr const char* NoHurtBoost = "Scroll_NoHurtBoost";
    static constexpr const char* SwordKillBoost = "Scroll_SwordKillBoost";
    static constexpr const char* ArrowKillBoost = "Scroll_ArrowKillBoost";
    static constexpr const char* ArrowSwordSurge = "Scroll_ArrowSwordSurge";
    static constexpr const char* HurtCritRateUp = "Scroll_HurtCritRateUp";
    static constexpr const char* HardDefense = "Scroll_HardDefense";
    static constexpr const char* SkyWalker = "Scroll_SkyWalker";
    static constexpr const char* BerserkChain = "Scroll_BerserkChain";
    static constexpr const char* NeverMissEnemy = "Scroll_NeverMissEnemy";
    static constexpr const char* SoulHarvestLayer = "Scroll_SoulHarvestLayer";
    static constexpr const char* RumbleAttack = "Scroll_RumbleAttack";
    static constexpr const char* DoubleEdgeBlade = "Scroll_DoubleEdgeBlade";
    static constexpr const char* DungeonExpert = "Scroll_DungeonExpert";
    static constexpr const char* BossCritDmgStack = "Scroll_BossCritDmgStack";
    static constexpr const char* EnemyCritRateStack = "Scroll_EnemyCritRateStack";
    static constexpr const char* WealthHarvest = "Scroll_WealthHarvest";
    static constexpr const char* ScrollCollector = "Scroll_ScrollCollector";
    static constexpr const char* CritChargeUp = "Scroll_CritChargeUp";
    static constexpr const char* CurseCount = "Scroll_CurseCount";
    static constexpr const char* LastStandFight = "Scroll_LastStandFight";
    static constexpr const char* BountyHunter = "Scroll_BountyHunter";
    static constexpr const char* BigFlySword = "PassiveSkill_BigFlySword";
    static constexpr const char* BigArrow = "PassiveSkill_BigArrow";
    static constexpr const char* ThunderSword = "PassiveSkill_ThunderSword";
    static constexpr const char* ThunderArrow = "PassiveSkill_ThunderArrow";
    static constexpr const char* MultiArrow = "PassiveSkill_MultiArrow";
    static constexpr const char* MultiSword = "PassiveSkill_MultiSword";
    static constexpr const char* ReviveSheild = "ReviveSheild";
    static constexpr const char* Pet_C_03 = "Pet_C_03";
    static constexpr const char* Pet_C_04 = "Pet_C_04";
    static constexpr const char* Pet_A_03 = "Pet_A_03";
    static constexpr const char* Pet_A_04 = "Pet_A_04";
    static constexpr const char* Pet_A_05 = "Pet_A_05";
    static constexpr const char* Pet_SS_03 = "Pet_SS_03";
    static constexpr const char* Pet_SS_04 = "Pet_SS_04";
    static constexpr const char* Pet_SS_05 = "Pet_SS_05";

    /// Every name in declaration order, then "" (the choices of an authoring tool).
    static std::vector<std::string> GetAllName();
};

}  // namespace Quarn::Game
