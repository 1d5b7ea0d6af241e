// PlayerData: the hero's in-run sheet of named attributes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "framework/attributes/PlayerAttribute.h"
#include "framework/values/FieldTable.h"

namespace Quarn::Common {
class GameSave;
}
namespace Quarn::Main {
enum class GameMode : std::int32_t;
}

namespace Quarn::Game {

struct ChallengeData;
class EnhanceGoldConfig;
class ScrollManager;
class TalentConfig;

using IntStat = Framework::PlayerAttribute<std::int32_t>;
using LongStat = Framework::PlayerAttribute<std::int64_t>;
using FloatStat = Framework::PlayerAttribute<float>;
/// A float attribute whose ability key multiplies instead of adding; timed changes undo it by
/// multiplying with the inverse, so the sheet's other code treats it as any float attribute.
struct FactorStat : FloatStat {
    using FloatStat::FloatStat;
};

// Every attribute of the sheet, once and in the order of `GetAllAttribute`: X(Type, Name,
// default). The name is the ability key that names the attribute everywhere (buffs, scrolls,
// talents, buy buttons); `FactorStat` marks the keys that multiply.
#define QUARN_PLAYER_DATA_FIELDS(X)                          \
    X(LongStat, InGameGold, 0)                               \
    X(LongStat, Currency_ScrollTicket_Epic, 0)               \
    X(LongStat, Health, 200)                                 \
    X(FloatStat, CritRate, 0.0f)                             \
    X(FloatStat, CritDmgMulti, 0.25f)                        \
    X(FloatStat, Def, 0.0f)                                  \
    X(FactorStat, DefMultiplier, 1.0f)                       \
    X(FactorStat, ReviveDefMultiplier, 1.0f)                 \
    X(FloatStat, BossDmgMultiplier, 1.0f)                    \
    X(FloatStat, ExtraExpMulti, 1.0f)                        \
    X(FloatStat, ExtraBossExpMulti, 1.0f)                    \
    X(FloatStat, ExtraGoldMulti, 1.0f)                       \
    X(FloatStat, ExtraDropChestChance, 0.0f)                 \
    X(FloatStat, ExtraChestMonsterDoubleChance, 0.0f)        \
    X(IntStat, InGame_StartBuff, 0)                          \
    X(FloatStat, SpeedForward, 1.25f)                        \
    X(FloatStat, SpeedForwardMulti, 1.0f)                    \
    X(FloatStat, NormalAtk_ExtraDmg, 20.0f)                  \
    X(FloatStat, NormalAtk_DmgMultiplier, 1.0f)              \
    X(FloatStat, NormalAtk_ExtraCritRate, 0.0f)              \
    X(FloatStat, NormalAtk_BigArrowExtraCritRate, 0.0f)      \
    X(FloatStat, NormalAtk_ExtraCritDmgMulti, 0.0f)          \
    X(FloatStat, NormalAtk_BigArrowExtraCritDmgMulti, 0.0f)  \
    X(FactorStat, NormalAtk_CoolDownMultiplier, 0.8f)        \
    X(FloatStat, NormalAtk_ExtraDistance, 0.0f)              \
    X(FloatStat, NormalAtk_ExtraFlySpeed, 5.0f)              \
    X(FloatStat, NormalAtk_PierceRate, 0.0f)                 \
    X(IntStat, NormalAtk_PierceCount, 0)                     \
    X(FloatStat, NormalAtk_PierceDmgMultiplier, 1.0f)        \
    X(IntStat, NormalAtk_UnitCount, 1)                       \
    X(FloatStat, NormalAtk_SpeedToDmgMultiplier, 0.0f)       \
    X(FloatStat, NormalAtk_SpeedToDmgMaxMulti, 0.0f)         \
    X(FloatStat, NormalAtk_LifeSteal, 0.0f)                  \
    X(FloatStat, NormalAtk_FinalAtkMultiplier, 1.0f)         \
    X(FloatStat, NormalAtk_AddtionalArrowRate, 0.0f)         \
    X(FloatStat, NormalAtk_SecondAtkRate, 0.0f)              \
    X(FloatStat, NormalAtk_HyperCritRate, 0.0f)              \
    X(FloatStat, NormalAtk_HyperCritDmgMulti, 4.0f)          \
    X(FloatStat, NormalAtk_NormalArrowAtkCoef, 1.0f)         \
    X(FloatStat, NormalAtk_BigArrowAtkCoef, 0.0f)            \
    X(IntStat, NormalAtk_BigArrowNeedShoot, 0)               \
    X(IntStat, NormalAtk_BigArrowCritPenetrate, 0)           \
    X(IntStat, NormalAtk_BigArrowExtraPenetrateCnt, 0)       \
    X(FloatStat, NormalAtk_ThunderArrowThunderRate, 0.0f)    \
    X(FloatStat, NormalAtk_ThunderArrowMoreEnemyDmg, 0.0f)   \
    X(FloatStat, NormalAtk_ThunderAtkCoef, 0.0f)             \
    X(FloatStat, NormalAtk_ThunderToRedThunderRate, 0.0f)    \
    X(FloatStat, NormalAtk_RedThunderAtkCoef, 1.0f)          \
    X(IntStat, NormalAtk_ThunderAtkTimes, 1)                 \
    X(FloatStat, NormalAtk_ThunderAtkCD, 1.0f)               \
    X(FloatStat, NormalAtk_MultiArrowLayerCoef, 0.0f)        \
    X(FloatStat, Skill_ExtraDmg, 20.0f)                      \
    X(FloatStat, Skill_DmgMultiplier, 1.0f)                  \
    X(FloatStat, Skill_ExtraCritRate, 0.0f)                  \
    X(FloatStat, Skill_BigSwordExtraCritRate, 0.0f)          \
    X(FloatStat, Skill_ExtraCritDmgMulti, 0.0f)              \
    X(FloatStat, Skill_BigSwordExtraCritDmgMulti, 0.0f)      \
    X(FactorStat, Skill_CoolDownMultiplier, 1.0f)            \
    X(FloatStat, Skill_ExtraDistance, 0.0f)                  \
    X(FloatStat, Skill_ExtraFlySpeed, 0.0f)                  \
    X(IntStat, Skill_UnitCount, 3)                           \
    X(IntStat, Skill_BigSwordUnitCount, 0)                   \
    X(FloatStat, Skill_LifeSteal, 0.0f)                      \
    X(FloatStat, Skill_FinalAtkMultiplier, 1.0f)             \
    X(FloatStat, Skill_SecondAtkRate, 0.0f)                  \
    X(FloatStat, Skill_SpeedToDmgMultiplier, 0.0f)           \
    X(FloatStat, Skill_SpeedToDmgMaxMulti, 0.0f)             \
    X(FloatStat, Skill_HyperCritRate, 0.0f)                  \
    X(FloatStat, Skill_HyperCritDmgMulti, 4.0f)              \
    X(FloatStat, Skill_ChangeTargetCritRate, 0.0f)           \
    X(FloatStat, Skill_NoTargetCoolDownMulti, 1.0f)          \
    X(FloatStat, Skill_NormalSwordAtkCoef, 1.0f)             \
    X(FloatStat, Skill_BigSwordAtkCoef, 1.0f)                \
    X(FloatStat, Skill_ThunderSwordThunderRate, 0.0f)        \
    X(IntStat, Skill_ThunderSwordSpreadUnlock, 0)            \
    X(FloatStat, Skill_ThunderSwordSpreadDist, 6.0f)         \
    X(FloatStat, Skill_ThunderSwordSpreadDecreaseRate, 0.0f) \
    X(FloatStat, Skill_ThunderSwordThunderAtkCoef, 1.0f)     \
    X(IntStat, Skill_ThunderSwordCritBonus, 0)               \
    X(IntStat, ThunderSwordCondition_MaxLayer, 0)            \
    X(FloatStat, ThunderSwordCondition_LayerDmgMulti, 0.0f)  \
    X(FloatStat, Scroll_TargetDamageLayerMulti, 0.01f)       \
    X(FloatStat, Pet_DogExtraAtk, 0.0f)                      \
    X(FloatStat, Pet_DragonExtraAtk, 0.0f)                   \
    X(IntStat, Pet_DogCount, 0)                              \
    X(IntStat, Pet_DragonCount, 0)                           \
    X(FloatStat, Pet_DmgMultiplier, 1.0f)                    \
    X(FloatStat, Pet_ExtraDistance, 0.0f)                    \
    X(FactorStat, Pet_CoolDownMultiplier, 1.0f)              \
    X(IntStat, Axe_MaxUnitCount, 1)                          \
    X(IntStat, Axe_CurUnitCount, 1)                          \
    X(FloatStat, Axe_ExtraDmg, 1.0f)                         \
    X(FloatStat, Axe_BackTime, 1.0f)                         \
    X(FactorStat, ActiveSkill_CoolDownMultiplier, 1.0f)      \
    X(IntStat, SelectPanel_MaxSelectLimit, 1)                \
    X(FloatStat, HealRate, 1.0f)                             \
    X(IntStat, ReviveTimes, 0)                               \
    X(IntStat, UseStrawReviveTimes, 0)                       \
    X(IntStat, ActiveSkill_FirepowerOverload, 0)             \
    X(IntStat, ActiveSkill_BackFlip, 0)                      \
    X(IntStat, ActiveSkill_ChargeBurst, 0)                   \
    X(IntStat, ActiveSkill_ThunderStrike, 0)                 \
    X(IntStat, ActiveSkill_DeathArrival, 0)                  \
    X(IntStat, ActiveSkill_ShadowSword, 0)                   \
    X(IntStat, PassiveSkill_MultiArrow, 0)                   \
    X(IntStat, PassiveSkill_BigArrow, 0)                     \
    X(IntStat, PassiveSkill_ThunderArrow, 0)                 \
    X(IntStat, PassiveSkill_MultiSword, 0)                   \
    X(IntStat, PassiveSkill_BigSword, 0)                     \
    X(IntStat, PassiveSkill_ThunderSword, 0)                 \
    X(FloatStat, Trade_DiscountMultiplier, 1.0f)             \
    X(IntStat, Trade_ExtraItems, 0)                          \
    X(IntStat, Gem_ReviveTimes, 0)                           \
    X(IntStat, Ad_ReviveTimes, 1)                            \
    X(IntStat, Ad_AngelPanelAddtionalRollTimesPerMeet, 1)    \
    X(IntStat, Ad_DevilPanelRefreshLimitPerMeet, 1)          \
    X(IntStat, Ad_ScrollAllSelectTimes, 1)                   \
    X(IntStat, Ad_WeaponRefreshLimitPerGame, 1)

/// A number that travels with an ability key, with its kind: a float in nearly every case, a
/// 32-bit integer for talent levels, a 64-bit integer for health given outright.
using BuffValue = std::variant<float, std::int32_t, std::int64_t, double>;

/// The hero's attribute sheet for one run: public attributes named by their ability keys,
/// reached by name through the field table. Every stat change goes through `GetBuffValue`,
/// which adds, multiplies, routes to the talent tables or ignores by the key. The set of field
/// names also decides which currency names are run currencies for the buy buttons. Created by
/// the run manager from the save at each start-up; lives as long as its run. Main thread only.
class PlayerData {
public:
    using FieldRef =
        std::variant<std::monostate, Framework::PlayerAttribute<std::int32_t>*,
                     Framework::PlayerAttribute<std::int64_t>*, Framework::PlayerAttribute<float>*>;

    /// A sheet at its defaults.
    PlayerData() = default;
    /// A sheet at its defaults, then filled from the save by `Init`.
    explicit PlayerData(const Common::GameSave& save);
    PlayerData(const PlayerData&) = delete;
    PlayerData& operator=(const PlayerData&) = delete;

    QUARN_PLAYER_DATA_FIELDS(QUARN_FIELD_MEMBER)

    /// The field table: names in declaration order, by-name lookup, JSON form.
    static const Framework::FieldTable<PlayerData, FieldRef>& Fields();
    /// Every attribute name in declaration order, then one empty text (standing for no key).
    static std::vector<std::string> GetAllAttribute();
    /// Whether the sheet has an attribute of that exact name.
    static bool HasAttribute(std::string_view name) { return Fields().Find(name) != nullptr; }
    /// Whether the key multiplies its attribute rather than adding to it.
    static bool IsMultiplicative(std::string_view key);

    /// `ResetValue`, then the save's gold enhancement and talents (with the app root's tables).
    void Init(const Common::GameSave& save);
    /// Every attribute back to its default; no change events are raised.
    void ResetValue();
    /// Applies the save's gold enhancement levels with the app root's table; nothing without
    /// an app root.
    void InitEnhanceGold(const Common::GameSave& save);
    /// The same with the given table (null: nothing).
    void InitEnhanceGold(const Common::GameSave& save, const EnhanceGoldConfig* table);
    /// Applies the save's talent levels with the app root's talents; nothing without an app
    /// root.
    void InitEnhanceTalent(const Common::GameSave& save);
    /// The same with the given talents.
    void InitEnhanceTalent(const Common::GameSave& save,
                           const std::vector<std::shared_ptr<const TalentConfig>>& talents);

    /// Equips the scroll book's current preset of the app's save (the older single preset when
    /// the index names no preset, with a console error) by sending "GetScroll" with the scrolls
    /// the run's catalogue (scrolls, the run's scroll manager) knows; nothing without a save
    /// (the run hands in its app root's record, none without one).
    void InitScrollBook(const Common::GameSave* save, const ScrollManager* scrolls);
    /// The same from the given save, looking the scrolls up with the given scroll manager.
    void InitScrollBook(const Common::GameSave& save, const ScrollManager& scrolls);
    /// The daily challenges' level rows by challenge name.
    using ChallengeTable = std::map<std::string, std::vector<ChallengeData>, std::less<>>;
    /// Grants a daily challenge's start scrolls of that level (modes Sub1 to Sub4 only) through
    /// the run's scroll manager (scrolls), from the challenge table of the app root the run was
    /// handed (table; none without an app root: no start scrolls).
    void InitChallengeBuff(Main::GameMode mode, int level, ScrollManager* scrolls,
                           const ChallengeTable* table);
    /// The same with the given scroll manager and challenge table.
    void InitChallengeBuff(Main::GameMode mode, int level, ScrollManager& scrolls,
                           const ChallengeTable& table);
    /// `InitScrollBook` from save, then `InitChallengeBuff`.
    void LateInit(const Common::GameSave* save, Main::GameMode mode, int level,
                  ScrollManager* scrolls, const ChallengeTable* table);
    /// The localized name of an ability key, ": TODO: ", the key and a line break.
    static std::string GetMenuText(std::string_view key);

    /// The one entry point of a stat change (talents through the app root's talents).
    void GetBuffValue(std::string_view key, BuffValue value);
    /// The same, with the talents given.
    void GetBuffValue(std::string_view key, BuffValue value,
                      const std::vector<std::shared_ptr<const TalentConfig>>& talents);
    /// Adds the value to, or multiplies by it, the attribute of that exact name. A name that
    /// is no attribute, or a value of a kind the attribute does not take (no float for a float
    /// attribute, no 64-bit integer for a long one, a number no 32-bit integer can hold for an
    /// int one), logs a console error and changes nothing.
    void AddValue(std::string_view key, BuffValue value, bool multiply);
    /// Applies a talent's abilities at a level; a talent no configuration names is ignored.
    void GetTalent(std::string_view key, BuffValue level,
                   const std::vector<std::shared_ptr<const TalentConfig>>& talents);

    /// The attribute's value as an int: an int as it is, a float truncated toward zero.
    /// Throws std::invalid_argument for a name that is no attribute or a 64-bit attribute; a
    /// float no int can hold logs a console error and gives 0.
    std::int32_t GetIntValue(std::string_view key);

    /// The attribute of that exact name holding a T; throws std::invalid_argument when there is
    /// no such field or it holds another type.
    template <class T>
    Framework::PlayerAttribute<T>& GetAttribute(std::string_view name) {
        FieldRef ref = Fields().RefByName(*this, name);
        if (auto** attribute = std::get_if<Framework::PlayerAttribute<T>*>(&ref)) {
            return **attribute;
        }
        throw std::invalid_argument(MismatchMessage(name));
    }

    /// "Attribute with name '<key>' does not exist or does not match the expected type".
    static std::string MismatchMessage(std::string_view key);
};

}  // namespace Quarn::Game
