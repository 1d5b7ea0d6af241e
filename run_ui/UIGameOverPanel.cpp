// UIGameOverPanel: the end of every run: score, best score, rewards, restart or home.
#include "run_ui/UIGameOverPanel.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/analytics/LogManager.h"
#include "framework/config/ResourcesManager.h"
#include "framework/events/BusEvents.h"
#include "framework/items/UIItem.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/NetworkManager.h"
#include "framework/playstate/GameModeSetting.h"
#include "framework/playstate/PlayState.h"
#include "framework/save/GameSave.h"
#include "framework/save/QuarnItem.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/vocab/GameMode.h"
#include "framework/vocab/LogEnums.h"
#include "framework/widgets/TransformExtensions.h"
#include "run/GameManager.h"

namespace Quarn::UI {

namespace {

// The app root of the run being played (none outside a run or without one).
Main::PlayState* RunApp() {
    // Settles a finished run and shows its result. OpenPanel keeps the outcome, and OnOpenPanel
    // calls Settle once per run to work out score, rewards, best score and analytics, then hands
    // the stored results to Setup for display. The settled_ and doubled_ flags keep a reopened
    // panel from recording or doubling twice, until OnNewRun clears them. Doubling goes through an
    // advertisement whose callback grants the same rewards again. Restart and home both drop the
    // record of the run in progress.
    Game::GameManager* run = Game::GameManager::Instance();
    return run != nullptr ? run->App() : nullptr;
}

}  // namespace

// Clears the record in the current save and the saved data held by the app. Each half has its own
// check, so a missing save or app skips only its own part.
void DeleteLastRecord(Main::PlayState* app) {
    if (Common::GameSave* save = Common::GameSaveManager::CurrentSave()) {
        save->IngameRecord = nullptr;
    }
    if (app != nullptr) {
        app->SetFileSavedData(nullptr);
    }
}

void UIGameOverPanel::OnCreate() {
    UIInGamePanel::OnCreate();
    if (Game::GameManager::IsExist()) {
        // Pairs with the Remove in OnDestroy; the restart event is what lets this same panel
        // settle the next run.
        Game::GameManager::Instance()->OnGameRestart.Add(this, &UIGameOverPanel::OnNewRun);
    }
}

void UIGameOverPanel::OnDestroy() {
    if (Game::GameManager::IsExist()) {
        Game::GameManager::Instance()->OnGameRestart.Remove(this, &UIGameOverPanel::OnNewRun);
    }
    UIInGamePanel::OnDestroy();
}

void UIGameOverPanel::OnNewRun() {
    settled_ = false;
    doubled_ = false;
}

void UIGameOverPanel::OpenPanel(bool victory) {
    // Must be stored before the panel opens, since Settle and GetRewards read it.
    isVictory = victory;
    UIPanel::OpenPanel();
}

UIGameOverPanel::ItemList UIGameOverPanel::GetRewards() {
    if (!Game::GameManager::IsExist()) {
        return {};
    }
    return Game::GameManager::Instance()->GetGameOverRewards(isVictory);
}

void UIGameOverPanel::OnOpenPanel() {
    UIInGamePanel::OnOpenPanel();
    // Reopening within one run reuses the stored score, old best and rewards, so nothing is
    // logged, uploaded or recorded a second time.
    if (!settled_) {
        Settle();
    }
    // The background depends on whether there are rewards, not on isVictory: a lost run that still
    // earned something gets the winning one.
    const bool rewarded = !currentRewards.empty();
    if (m_winBg) {
        m_winBg->SetActive(rewarded);
    }
    if (m_loseBg) {
        m_loseBg->SetActive(!rewarded);
    }
    const Engine::Ref<Engine::SceneObject>& shown = rewarded ? m_winBg : m_loseBg;
    auto* status = m_status ? m_status->GetComponent<Engine::RectTransform>() : nullptr;
    auto* background = shown ? shown->GetComponent<Engine::RectTransform>() : nullptr;
    if (status != nullptr && background != nullptr) {
        status->SetAnchoredPosition(background->AnchoredPosition());
    }
    Setup(modeName_, score_, maxScore_, currentRewards);
}

namespace {

/// The board a new best of the mode goes to: a story chapter (1 to 40) or the tower; the daily
/// challenges have none.
void UploadBest(Main::GameMode mode, int score) {
    Network::NetworkManager* network = Network::NetworkManager::Instance();
    // No game server configured (a run started without the login): nowhere to upload to.
    if (network->SERVER_URL().empty()) {
        return;
    }
    // The tower is picked out by name first; of the rest, only values below Sub1 count as story
    // chapters, and other modes upload nothing.
    const auto value = static_cast<int>(mode);
    if (mode == Main::GameMode::Main) {
        network->UploadTowerProgress(score, nullptr);
    } else if (value < static_cast<int>(Main::GameMode::Sub1)) {
        network->UploadStoryProgress(Main::PlayState::ModeToChapterIdx(mode), score, nullptr);
    }
}

}  // namespace

void UIGameOverPanel::Settle() {
    settled_ = true;
    Main::GameMode mode = Main::GameMode::Normal;
    int level = 1;
    if (Game::GameManager::IsExist()) {
        Game::GameManager* run = Game::GameManager::Instance();
        mode = run->CurMode();
        level = run->GetCurrentLevel();
    }
    // The score counts levels passed. Falling on level 12 gives 11, while winning on level 12
    // gives 12. Without a run manager, the defaults give 1 or 0.
    score_ = isVictory ? level : level - 1;
    modeName_ = Main::ToString(mode);
    maxScore_ = 0;
    Log::LogManager* analytics = Log::LogManager::Instance();
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save != nullptr) {
        analytics->LogFirstTime(save->LifetimeLog, Log::CustomEventID::FirstGameOver,
                                static_cast<float>(score_));
    }
    analytics->LogCustomEvent("GameOver_" + modeName_, {});
    // A run scene started on its own has no player to record the best for.
    const bool appRoot = Main::PlayState::IsExist() && save != nullptr;
    if (appRoot) {
        // maxScore_ keeps the best from before this run. RecordBest later overwrites the saved
        // value but not this copy, which Setup needs to tell whether the score is a new record.
        maxScore_ = save->StageBestScore.GetValueOrDefault(modeName_, 0);
        if (score_ > maxScore_) {
            // The next lobby visit backs the save up.
            save->LastBackUpTime = 0;
            UploadBest(mode, score_);
        }
    }
    // Has to come before LogProgression, which reads currentRewards to decide whether a daily
    // challenge was completed.
    currentRewards = GetRewards();
    // Without an app root maxScore_ stays 0, so any positive score gets here with a null save: the
    // best score and gold rate are skipped, but the choice of the next chapter is still tried.
    if (score_ > maxScore_) {
        RecordBest(mode, appRoot ? save : nullptr);
    }
    LogProgression(mode, level);
}

void UIGameOverPanel::RecordBest(Main::GameMode mode, Common::GameSave* save) {
    if (save != nullptr) {
        save->StageBestScore.Set(modeName_, score_);
        // A score of 30 gives 30 * 0.2 + 10 = 16. The rate is shared by all modes while bests are
        // kept per mode, so it is only ever raised: a new best in a weaker mode leaves a higher
        // rate alone.
        const float rate = static_cast<float>(score_) * 0.2f + 10.0f;
        const Framework::Decimal fromScore = Framework::Decimal::FromFloat(rate);
        if (save->IdleGoldRate.Value() < fromScore) {
            save->IdleGoldRate = fromScore;
        }
    }
    // A chapter played to its end makes the next one the chosen one in the lobby; the last
    // chapter has none after it.
    const auto value = static_cast<int>(mode);
    const Main::GameModeSetting* modes = Res::ResourcesManager::IsExist()
                                             ? Res::ResourcesManager::Instance()->GameModeSetting()
                                             : nullptr;
    const Main::GameModeData* entry = modes != nullptr ? modes->GetModeData(mode) : nullptr;
    Common::GameSave* live = Common::GameSaveManager::CurrentSave();
    // Runs only on a new best, so replaying a finished chapter for the same score does not move
    // the lobby's choice. With a modeLength of 20, a defeat on level 20 scores 19 and falls short;
    // a victory there scores 20 and selects the next mode value.
    if (live != nullptr && entry != nullptr && value < static_cast<int>(Main::GameMode::C40) &&
        score_ >= entry->modeLength) {
        live->LastChooseDifficulty.SetValue(value + 1);
    }
}

// Reports the run in one of three shapes, chosen by mode. The start level comes from the app's
// start pack and is 1 when there is no app or pack.
void UIGameOverPanel::LogProgression(Main::GameMode mode, int level) const {
    using Log::ProgressionStatus;
    Log::LogManager* analytics = Log::LogManager::Instance();
    int startLevel = 1;
    if (const Main::PlayState* app = RunApp()) {
        if (const auto& pack = app->GameStartPack()) {
            startLevel = pack->StartLevel();
        }
    }
    const std::string start = std::to_string(startLevel);
    const auto value = static_cast<int>(mode);
    if (value >= static_cast<int>(Main::GameMode::Sub1) &&
        value <= static_cast<int>(Main::GameMode::Sub4)) {
        // For Sub1 to Sub4 the rewards decide between complete and fail; isVictory is not
        // consulted.
        analytics->LogProgressionEvent(
            currentRewards.empty() ? ProgressionStatus::Fail : ProgressionStatus::Complete,
            modeName_, start);
    } else if (mode == Main::GameMode::Main) {
        // One event per level passed, then a fail for the level reached. Starting at 5 and ending
        // on 8 logs 5, 6 and 7 as complete and 8 as failed.
        for (int passed = startLevel; passed < level; ++passed) {
            analytics->LogProgressionEvent(ProgressionStatus::Complete, modeName_,
                                           std::to_string(passed));
        }
        analytics->LogProgressionEvent(ProgressionStatus::Fail, modeName_, std::to_string(level));
    } else {
        analytics->LogProgressionEvent(
            isVictory ? ProgressionStatus::Complete : ProgressionStatus::Fail, modeName_, start,
            level);
    }
}

bool UIGameOverPanel::CanDoubleReward() const {
    if (doubled_) {
        return false;
    }
    if (!Game::GameManager::IsExist()) {
        return true;
    }
    // Modes from Sub1 through Main cannot double their rewards; those on either side of that range
    // can, once per run.
    const auto mode = static_cast<int>(Game::GameManager::Instance()->CurMode());
    return mode < static_cast<int>(Main::GameMode::Sub1) ||
           mode > static_cast<int>(Main::GameMode::Main);
}

void UIGameOverPanel::OnDoubleReward() {
    if (!CanDoubleReward()) {
        return;
    }
    // The callback may run after the panel is gone, so it holds a Ref and tests it before use.
    Engine::Ref<UIGameOverPanel> self(this);
    Bus::Send<Bus::ShowAD>(std::function<void()>([self] {
        if (self) {
            self->GetDoubleReward();
        }
    }));
}

void UIGameOverPanel::GetDoubleReward() {
    // Checked again because several advertisements can be requested before the first one pays out;
    // doubled_ is raised before the grant, so later callbacks stop here.
    if (!CanDoubleReward()) {
        return;
    }
    doubled_ = true;
    if (Common::GameSave* save = Common::GameSaveManager::CurrentSave()) {
        save->GetItems(currentRewards, Log::ResourceReason::GameOverDoubleReward);
    }
    if (m_bonusItemRoot) {
        AddCards(*m_bonusItemRoot, currentRewards);
    }
    if (m_doubleRewardBtn) {
        m_doubleRewardBtn->SetActive(false);
    }
    if (m_doubleRewardArea) {
        m_doubleRewardArea->SetActive(true);
    }
}

void UIGameOverPanel::AddCards(Engine::SceneObject& root, const ItemList& items) {
    if (!m_uiItemTemplate) {
        return;
    }
    for (const auto& item : items) {
        // Null entries and amounts of zero or less get no card. This affects the display only;
        // granting does not pass through here.
        if (!item || item->ItemAmount() <= Framework::Decimal(0)) {
            continue;
        }
        Engine::SceneObject* card = m_uiItemTemplate->Instantiate(GetWorld(), &root);
        if (auto* view = card ? card->GetComponent<Common::UIItem>() : nullptr) {
            view->Setup(*item);
        }
    }
}

void UIGameOverPanel::Setup(const std::string& /*stageID*/, int score, int maxScore,
                            const ItemList& items) {
    if (m_doubleRewardBtn) {
        m_doubleRewardBtn->SetActive(CanDoubleReward());
    }
    if (m_doubleRewardArea) {
        m_doubleRewardArea->SetActive(false);
    }
    // Cards from an earlier opening would otherwise pile up under both roots.
    for (const Engine::Ref<Engine::SceneObject>& root : {m_itemRoot, m_bonusItemRoot}) {
        if (root) {
            Extensions::TransformExtensions::DestroyAllChildren(root->GetTransform());
        }
    }
    if (m_bestRecord) {
        m_bestRecord->SetActive(score > maxScore);
    }
    if (m_score) {
        // The score is drawn digit by digit from the label's digit sprites.
        std::string tags;
        // With digit sprites, a score of 12 becomes two sprite tags, one for 1 and one for 2;
        // without them the plain digits are shown.
        for (char digit : std::to_string(score)) {
            if (m_scoreDigitSprites) {
                tags += "<sprite=";
                tags += digit;
                tags += ">";
            } else {
                tags += digit;
            }
        }
        m_score->SetText(tags);
    }
    if (m_scoreTitle) {
        m_scoreTitle->SetText(Localization::QuarnLocalization::Get("UIGameOverPanel_FinalLevel"));
    }
    if (m_itemRoot) {
        AddCards(*m_itemRoot, items);
    }
}

void UIGameOverPanel::OnRestart() {
    if (Game::GameManager::IsExist()) {
        Game::GameManager::Instance()->GameRestart();
    }
    // The restart starts a new run even when the run manager raised nothing.
    OnNewRun();
    ClosePanel();
    DeleteLastRecord(RunApp());
}

void UIGameOverPanel::OnHome() {
    // Dropped before leaving for the lobby, while the run manager can still be asked for its app.
    DeleteLastRecord(RunApp());
    if (Game::GameManager::IsExist()) {
        Game::GameManager::Instance()->GoLobby();
    }
}

}  // namespace Quarn::UI
