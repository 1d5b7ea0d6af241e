// A play state that is not the app root, put in the play-state locator while it lives: a class
// that still reaches for the app's state there instead of taking what its builder handed it
// finds the decoy's keeper and start pack.
#pragma once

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

/// Everything the decoy is asked for comes from the real root (its services, tables, rewards and
/// run start) except what a handed-in root is for: its save keeper is `keeper` (none unless a
/// test sets one), and its start pack and the run chosen for resuming are its own (none). With
/// `withoutGameData` its tables read as empty and its reward lists as none too, so a class that
/// reads the game data through the locator finds none. The locator is bound back to the app root
/// when the decoy goes.
class DecoyPlayState final : public Main::PlayState {
public:
    explicit DecoyPlayState(Main::PlayState& real) : real_(real) {
        services = real.services;
        CurMode = real.CurMode;
    }
    ~DecoyPlayState() override = default;
    DecoyPlayState(const DecoyPlayState&) = delete;
    DecoyPlayState& operator=(const DecoyPlayState&) = delete;

    Common::GameSaveManager* keeper = nullptr;
    bool withoutGameData = false;

    Common::GameSaveManager* GameSaveManager() const override { return keeper; }
    const std::map<std::string, std::vector<Game::GameEventSetting>, std::less<>>&
    GameEventsSettings() const override {
        return Own(real_.GameEventsSettings());
    }
    const std::map<std::string, std::vector<Game::BaseAreaSetting>, std::less<>>& BaseAreaSettings()
        const override {
        return Own(real_.BaseAreaSettings());
    }
    const std::map<Main::GameMode, std::vector<float>>& AreaDifficulty() const override {
        return Own(real_.AreaDifficulty());
    }
    const std::vector<Game::ScrollChanceData>& ScrollChanceData() const override {
        return Own(real_.ScrollChanceData());
    }
    const std::vector<std::int32_t>& IngameLevelRequireExp() const override {
        return Own(real_.IngameLevelRequireExp());
    }
    const std::map<std::string, QuarnQuest::Quest, std::less<>>& QuestList() const override {
        return Own(real_.QuestList());
    }
    const std::map<std::string, QuarnQuest::QuestReward, std::less<>>& QuestRewardList()
        const override {
        return Own(real_.QuestRewardList());
    }
    const std::map<std::string, std::vector<Game::ChallengeData>, std::less<>>&
    SubChallengeSetting() const override {
        return Own(real_.SubChallengeSetting());
    }
    const std::vector<Game::GachaLevelData>& GachaLevelData() const override {
        return Own(real_.GachaLevelData());
    }
    const std::vector<Game::AngelItemData>& AngelRouletteData() const override {
        return Own(real_.AngelRouletteData());
    }
    const std::vector<Game::DevilItemData>& DevilData() const override {
        return Own(real_.DevilData());
    }
    const std::vector<Game::MerchantItemData>& MerchantData() const override {
        return Own(real_.MerchantData());
    }
    const std::vector<Game::ChapterQuestData>& ChapterQuestDatas() const override {
        return Own(real_.ChapterQuestDatas());
    }
    const Game::GoldUpgradeLevelConfig& GoldUpgradeLevelConfig() const override {
        return Own(real_.GoldUpgradeLevelConfig());
    }
    std::string ServerConfigUrl() const override { return real_.ServerConfigUrl(); }
    void PlayGame(Main::GameMode mode, int startLevel) override {
        real_.PlayGame(mode, startLevel);
    }
    RewardList GetGameOverRewards(Main::GameMode mode, int lastLevel,
                                  Framework::Decimal ratio) const override {
        return withoutGameData ? RewardList{} : real_.GetGameOverRewards(mode, lastLevel, ratio);
    }
    RewardList GetDailyChallengeReward(Main::GameMode mode, int level) const override {
        return withoutGameData ? RewardList{} : real_.GetDailyChallengeReward(mode, level);
    }

private:
    // The real root's table, or an empty one without game data.
    template <class Table>
    const Table& Own(const Table& real) const {
        static const Table none;
        return withoutGameData ? none : real;
    }

    Main::PlayState& real_;
    PlayStateInLocator inLocator_{*this};
};

}  // namespace Quarn::Testing
