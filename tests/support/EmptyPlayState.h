// A play state with no game data, put in the play-state locator while it lives: a class that
// still reaches for the app root there instead of reading the root it was handed finds no
// quests, no challenge levels, no rewards, and runs that start nowhere.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "economy/ChapterQuestData.h"
#include "framework/playstate/PlayState.h"
#include "framework/tables/AngelRouletteConfigs.h"
#include "framework/tables/BaseAreaConfigs.h"
#include "framework/tables/DevilConfigs.h"
#include "framework/tables/GachaLevelConfigs.h"
#include "framework/tables/GameEventConfigs.h"
#include "framework/tables/GoldUpgradeLevelConfig.h"
#include "framework/tables/MerchantItemConfigs.h"
#include "framework/tables/ScrollChanceConfig.h"
#include "framework/tables/SubChallengeConfigs.h"
#include "framework/vocab/Quest.h"
#include "framework/vocab/QuestReward.h"
#include "tests/support/PlayStateInLocator.h"

namespace Quarn::Testing {

/// Empty tables and reward lists, no keeper; PlayGame only records the (mode, level) asked for.
/// The locator is bound back to the app root when it goes.
class EmptyPlayState final : public Main::PlayState {
public:
    // Construction alone puts the object in the locator, through inLocator_'s initializer, so a
    // test only has to keep it alive.
    EmptyPlayState() = default;
    ~EmptyPlayState() override = default;
    // The locator holds this object's address, and inLocator_ can't be copied either, so the play
    // state stays where it was built.
    EmptyPlayState(const EmptyPlayState&) = delete;
    EmptyPlayState& operator=(const EmptyPlayState&) = delete;

    /// The runs asked of it.
    std::vector<std::pair<Main::GameMode, int>> started;

    // Callers get a null pointer here, so code that needs a save must test for it before use.
    Common::GameSaveManager* GameSaveManager() const override { return nullptr; }
    // The table getters hand out references to members, so a result is good only while this object
    // lives. Nothing here fills the tables, so a lookup by any key ends at end().
    const std::map<std::string, std::vector<Game::GameEventSetting>, std::less<>>&
    GameEventsSettings() const override {
        return events_;
    }
    const std::map<std::string, std::vector<Game::BaseAreaSetting>, std::less<>>& BaseAreaSettings()
        const override {
        return areas_;
    }
    const std::map<Main::GameMode, std::vector<float>>& AreaDifficulty() const override {
        return difficulty_;
    }
    const std::vector<Game::ScrollChanceData>& ScrollChanceData() const override {
        return scrollChances_;
    }
    // With no elements, even index 0 is out of range; a caller has to check the size before
    // looking up a level.
    const std::vector<std::int32_t>& IngameLevelRequireExp() const override { return exp_; }
    const std::map<std::string, QuarnQuest::Quest, std::less<>>& QuestList() const override {
        return quests_;
    }
    const std::map<std::string, QuarnQuest::QuestReward, std::less<>>& QuestRewardList()
        const override {
        return questRewards_;
    }
    const std::map<std::string, std::vector<Game::ChallengeData>, std::less<>>&
    SubChallengeSetting() const override {
        return challenges_;
    }
    const std::vector<Game::GachaLevelData>& GachaLevelData() const override { return gacha_; }
    const std::vector<Game::AngelItemData>& AngelRouletteData() const override { return angel_; }
    const std::vector<Game::DevilItemData>& DevilData() const override { return devil_; }
    const std::vector<Game::MerchantItemData>& MerchantData() const override { return merchant_; }
    const std::vector<Game::ChapterQuestData>& ChapterQuestDatas() const override {
        return chapterQuests_;
    }
    // The method has the same name as its return type and hides it inside the class, so the type
    // needs its Game:: prefix.
    const Game::GoldUpgradeLevelConfig& GoldUpgradeLevelConfig() const override {
        return goldUpgrades_;
    }
    std::string ServerConfigUrl() const override { return "http://127.0.0.1:9/decoy.config"; }
    void PlayGame(Main::GameMode mode, int startLevel) override {
        // Requests are kept in call order, repeats included: asking twice for level 3 of one mode
        // leaves two equal pairs. No run begins.
        started.emplace_back(mode, startLevel);
    }
    RewardList GetGameOverRewards(Main::GameMode, int, Framework::Decimal) const override {
        // The list is made afresh for each call, and the arguments play no part in it.
        return {};
    }
    RewardList GetDailyChallengeReward(Main::GameMode, int) const override { return {}; }

private:
    // Only the address of *this is stored, so binding before the tables below are constructed is
    // fine. Members are destroyed in reverse order, so the locator still gives this object while
    // the tables go; their destructors must not read through it. The slot behind it is static and
    // shared: a second holder replaces the first, and whichever is destroyed first binds the
    // locator back to the app root.
    PlayStateInLocator inLocator_{*this};
    std::map<std::string, std::vector<Game::GameEventSetting>, std::less<>> events_;
    std::map<std::string, std::vector<Game::BaseAreaSetting>, std::less<>> areas_;
    std::map<Main::GameMode, std::vector<float>> difficulty_;
    std::vector<Game::ScrollChanceData> scrollChances_;
    std::vector<std::int32_t> exp_;
    std::map<std::string, QuarnQuest::Quest, std::less<>> quests_;
    std::map<std::string, QuarnQuest::QuestReward, std::less<>> questRewards_;
    std::map<std::string, std::vector<Game::ChallengeData>, std::less<>> challenges_;
    std::vector<Game::GachaLevelData> gacha_;
    std::vector<Game::AngelItemData> angel_;
    std::vector<Game::DevilItemData> devil_;
    std::vector<Game::MerchantItemData> merchant_;
    std::vector<Game::ChapterQuestData> chapterQuests_;
    // Unlike its neighbours this is no container: callers see whatever its default construction
    // gives.
    Game::GoldUpgradeLevelConfig goldUpgrades_;
};

}  // namespace Quarn::Testing
