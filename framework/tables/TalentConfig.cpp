// TalentConfig: one talent, with its prerequisite and the buffs of its levels.
#include "framework/tables/TalentConfig.h"

#include "framework/tables/RowReader.h"

namespace Quarn::Game {

namespace {

// Reads one talent from a document whose root is the talent itself, not a list. ReadBuff serves
// both the entries of "generalAbility" and the object nested in each "levelAbility" row, so a buff
// has the same two members in either place.
void ReadBuff(RowReader& row, AbilityBuffData& buff) {
    row.Read("key", buff.key).Read("value", buff.value);
}

}  // namespace

TalentConfig TalentConfig::Load(const nlohmann::ordered_json& document, TableSource& source) {
    TalentConfig talent;
    RowReader root(document, "", source);
    root.Read("requirementTalent", talent.requirementTalent)
        .Read("requirementLevel", talent.requirementLevel)
        .Read("talentKey", talent.talentKey)
        .Read("maxLevel", talent.maxLevel)
        .ReadRows("generalAbility",
                  [&talent](RowReader& row) {
                      AbilityBuffData buff;
                      ReadBuff(row, buff);
                      talent.generalAbility.push_back(std::move(buff));
                  })
        .ReadRows("levelAbility", [&talent](RowReader& row) {
            // A fresh milestone for each row keeps values from leaking into the next one. The push
            // does not depend on "buff" being there, so a row without it still adds a milestone,
            // with the default buff.
            TalentBuffData milestone;
            row.Read("level", milestone.level).ReadObject("buff", [&milestone](RowReader& buff) {
                ReadBuff(buff, milestone.buff);
            });
            talent.levelAbility.push_back(std::move(milestone));
        });
    return talent;
}

}  // namespace Quarn::Game
