// ScrollAssetReader: makes scroll assets of their authored classes from the catalogue's file.
#include "scrolls/core/ScrollAssetReader.h"

#include <map>
#include <string_view>

#include "framework/config/ConfigAssetReaders.h"
#include "framework/tables/RowReader.h"
#include "scrolls/BaseLevelScroll.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/bonus/DamageScrollFamilies.h"
#include "scrolls/chains/LevelStepScroll.h"
#include "scrolls/chains/WeaponChainScrolls.h"
#include "scrolls/counters/StateScrollFactory.h"
#include "scrolls/families/FlatStatScroll.h"
#include "scrolls/families/WeaponStatScroll.h"
#include "scrolls/upgrade/ActiveSkillBonusScroll.h"
#include "scrolls/upgrade/UpgradeSkillBooster.h"

namespace Quarn::Game {

namespace {

// Builds scroll assets from rows of the catalogue's file and ties its unlock rules to them. Read
// passes a row to ReadWithoutLevels, which gets an object from Make and fills its fields; for a
// chain, Read then adds a level from each levelScrolls row through ReadLevel. ReadUnlockRules is a
// separate later step: it indexes the scrolls already in AllEvents with AddByName, so the
// catalogue must be filled before it is called.
void AddByName(std::map<std::string, std::shared_ptr<BaseGameScroll>, std::less<>>& byName,
               const std::shared_ptr<BaseGameScroll>& scroll) {
    if (!scroll) {
        return;
    }
    // emplace keeps the entry already there, so the first asset met under a name wins. A chain is
    // entered before its levels and therefore wins over a level of the same name.
    byName.emplace(scroll->AssetName(), scroll);
    if (const auto* chain = dynamic_cast<const BaseLevelScroll*>(scroll.get())) {
        for (const auto& level : chain->levelScrolls) {
            AddByName(byName, level);
        }
    }
}

}  // namespace

// Each family factory is tried in turn and the first non-null result is returned. The last
// factory's result is passed on as it is, so null comes out when that one does not know the class
// either.
std::shared_ptr<BaseGameScroll> ScrollAssetReader::Make(const std::string& className,
                                                        const std::string& assetName) {
    if (className == "BaseGameScroll") {
        return std::make_shared<BaseGameScroll>(assetName);
    }
    if (className == "BaseLevelScroll") {
        return std::make_shared<BaseLevelScroll>(assetName);
    }
    if (auto flat = MakeFlatStatScroll(className, assetName)) {
        return flat;
    }
    if (auto weapon = MakeWeaponStatScroll(className, assetName)) {
        return weapon;
    }
    if (auto upgrade = MakeActiveSkillBonusScroll(className, assetName)) {
        return upgrade;
    }
    if (auto booster = MakeUpgradeSkillBooster(className, assetName)) {
        return booster;
    }
    if (auto weapon = MakeWeaponChainScroll(className, assetName)) {
        return weapon;
    }
    if (auto damage = MakeDamageFamilyScroll(className, assetName)) {
        return damage;
    }
    if (auto state = MakeStateScroll(className, assetName)) {
        return state;
    }
    return MakeLevelStepScroll(className, assetName);
}

std::shared_ptr<BaseGameScroll> ScrollAssetReader::Read(RowReader& row) {
    std::shared_ptr<BaseGameScroll> scroll = ReadWithoutLevels(row);
    // The cast also matches classes derived from BaseLevelScroll, so chains made by the family
    // factories get their levels here too. Levels are appended in file order.
    if (auto* chain = dynamic_cast<BaseLevelScroll*>(scroll.get())) {
        row.ReadRows("levelScrolls", [chain](RowReader& levelRow) {
            std::shared_ptr<BaseGameScroll> level = ReadLevel(levelRow);
            chain->levelScrolls.push_back(std::move(level));
        });
    }
    return scroll;
}

std::shared_ptr<BaseGameScroll> ScrollAssetReader::ReadWithoutLevels(RowReader& row) {
    std::string assetName;
    std::string className = "BaseGameScroll";
    row.Read("assetName", assetName).Read("class", className);
    std::shared_ptr<BaseGameScroll> scroll = Make(className, assetName);
    if (!scroll) {
        row.Source().Warn(row.Path(),
                          "unknown scroll class '" + className + "'; read as a plain scroll");
        // The replacement keeps scroll non-null. The lines below, and the callers that cast the
        // result, depend on that and make no check of their own.
        scroll = std::make_shared<BaseGameScroll>(assetName);
    }
    row.ReadEnum("ScrollType", scroll->ScrollType, &Res::ConfigAssetReaders::ParseScrollType)
        .Read("maxGetAmount", scroll->maxGetAmount)
        .Read("maxUpgradeLevel", scroll->maxUpgradeLevel)
        .Read("keyValueStrTypeRef", scroll->keyValueStrTypeRef)
        .Read("keyValueBase", scroll->keyValueBase)
        .Read("keyValueIncrease", scroll->keyValueIncrease);
    // Runs after the common fields, so a class reading its own fields finds those already filled
    // in.
    scroll->ReadOwnFields(row);
    return scroll;
}

std::shared_ptr<BaseGameScroll> ScrollAssetReader::ReadLevel(RowReader& row) {
    // Levels are single steps: a chain inside a chain would nest without bound in a damaged
    // file, so a level never reads levels of its own.
    std::shared_ptr<BaseGameScroll> level = ReadWithoutLevels(row);
    if (auto* nested = dynamic_cast<BaseLevelScroll*>(level.get())) {
        row.Source().Warn(row.Path(), "a chain as a level has no levels of its own");
        // Set after the fields were read, so it overrides whatever count the row gave. Code that
        // walks levels from 1 to maxLevel, as ScrollDescription::ChainLevels does, then finds
        // none.
        nested->maxLevel = 0;
    }
    return level;
}

void ScrollAssetReader::ReadUnlockRules(RowReader& root, ScrollContainer& catalogue) {
    // The index lives only during this call. The rules end up pointing at the catalogue's own
    // scroll objects, not at copies.
    std::map<std::string, std::shared_ptr<BaseGameScroll>, std::less<>> byName;
    for (const ScrollData& entry : catalogue.AllEvents) {
        AddByName(byName, entry.Config);
    }
    // std::less<> in the map type lets find take a string_view without building a temporary
    // string.
    auto find = [&byName](std::string_view name) -> std::shared_ptr<BaseGameScroll> {
        auto it = byName.find(name);
        return it == byName.end() ? nullptr : it->second;
    };
    root.ReadObject("unlockContainer", [&](RowReader& container) {
        container.ReadRows("unlockedDatas", [&](RowReader& row) {
            UnlockData rule;
            std::string scrollName;
            std::vector<std::string> needed;
            row.Read("UnlockScroll", scrollName)
                .Read("preScrollList", needed)
                .Read("Ability", rule.Ability)
                .Read("IsExceed", rule.IsExceed)
                .Read("Limit", rule.Limit);
            rule.UnlockScroll = find(scrollName);
            if (!rule.UnlockScroll) {
                row.Source().Warn(row.Path(),
                                  "no scroll asset '" + scrollName + "'; rule left out");
                // Leaves the lambda for this row only; the rows after it are still read.
                return;
            }
            // Known prerequisites keep their authored order. With A, X and B listed and X unknown,
            // the rule ends up with A and B.
            for (const std::string& name : needed) {
                if (auto scroll = find(name)) {
                    rule.preScrollList.push_back(std::move(scroll));
                } else {
                    row.Source().Warn(row.Path(), "no scroll asset '" + name + "'; dropped");
                }
            }
            // Rules are appended without clearing the list first, so a second read into the same
            // catalogue would add them again.
            catalogue.unlockContainer.unlockedDatas.push_back(std::move(rule));
        });
    });
}

}  // namespace Quarn::Game
