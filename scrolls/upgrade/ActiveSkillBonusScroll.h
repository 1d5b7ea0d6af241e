// ActiveSkillBonusScroll: flat scrolls that change one of the hero's upgrade skills.
#pragma once

#include <memory>
#include <string>

#include "scrolls/BaseGameScroll.h"

namespace Quarn::Game {

/// Lengthens (or, negative, shortens) the full cooldown of the hero's upgrade skill of that
/// name by a fixed number of seconds per grant; the book level does not change the amount. The
/// change reaches the skill's next cooldown. Without a run, a hero or a gained skill of that
/// name nothing happens.
class ActiveSkillCDBonusScroll : public BaseGameScroll {
public:
    using BaseGameScroll::BaseGameScroll;

    std::string activeSkillName;
    float addCDSecond = 0.0f;

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ReadOwnFields(RowReader& row) override;
};

/// Lengthens every buff of an upgrade skill by a fixed number of seconds per grant, on the
/// skill's shared process asset, so it holds for every later cast until the process is reset.
/// The asset names the process by its upgrade skill's name ("skillProcess"), found in the run
/// hero's upgrade-skill container at the grant.
class ActiveSkillExistBonusScroll : public BaseGameScroll {
public:
    using BaseGameScroll::BaseGameScroll;

    std::string skillProcess;
    float extendTime = 5.0f;

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ReadOwnFields(RowReader& row) override;
};

/// The scroll of that class name, or null for a name of neither class.
std::shared_ptr<BaseGameScroll> MakeActiveSkillBonusScroll(const std::string& className,
                                                           const std::string& assetName);

}  // namespace Quarn::Game
