#include "app/autoplay/ScriptedPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "app/DisplayStack.h"
#include "app/SceneNames.h"
#include "app/autoplay/SdlPointer.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/SdlBackend.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/widgets/Button.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "lobby/play/UIGameModeItem.h"
#include "lobby/play/UIPlayGame.h"
#include "lobby/tutorial/TutorialManager.h"
#include "lobby/tutorial/TutorialPanel.h"
#include "run/GameManager.h"
#include "run/PlayData.h"

namespace Quarn::Autoplay {

namespace {

/// The visible button whose object is named so, or nullopt.
std::optional<SeenButton> FindByObject(const std::vector<SeenButton>& buttons,
                                       std::string_view name) {
    for (const SeenButton& seen : buttons) {
        if (seen.button != nullptr && seen.button->GetSceneObject().Name() == name) {
            return seen;
        }
    }
    return std::nullopt;
}

/// During a guided step, the visible button under its pointer (the one control that takes a
/// touch then), or nullopt.
std::optional<SeenButton> TutorialTarget(const std::vector<SeenButton>& buttons) {
    if (!Tutorial::TutorialManager::IsExist() ||
        Tutorial::TutorialManager::Instance()->ActiveStep().empty()) {
        return std::nullopt;
    }
    for (const SeenButton& seen : buttons) {
        if (seen.button == nullptr) {
            continue;
        }
        const auto* image = seen.button->GetSceneObject().GetComponent<Engine::Image>();
        for (Engine::SceneObject* top :
             seen.button->GetWorld().GetSceneManager().ActiveScene().RootObjects()) {
            auto* panel = top->GetComponentInChildren<Tutorial::TutorialPanel>(false);
            if (panel != nullptr && image != nullptr && panel->CurrentTarget() == image) {
                return seen;
            }
        }
    }
    return std::nullopt;
}

using Localization::QuarnLocalization;

// Frames to let a screen settle (toasts, opening tweens) before it is photographed or used.
constexpr std::int64_t kLobbySettleFrames = 150;
constexpr std::int64_t kSceneSettleFrames = 60;
constexpr int kAfterTapFrames = 20;
constexpr std::int64_t kLoginShotFrames = 5;
// In the run the screen is read every this many frames, about twelve times a second as a
// person glances at it; the panels that want an answer pause the game, so a reply a few frames
// later costs nothing, while the steering follows the hero every frame.
constexpr int kRunLookFrames = 5;
// A PLAY press that loads no run is tried again after this many frames, this many times.
constexpr std::int64_t kPlayRetryFrames = 600;
constexpr int kPlayPresses = 3;
// The lobby gives up waiting for the login after this many frames of its own.
constexpr std::int64_t kLoginFrames = 20000;
// How close ahead a boss stands when its milestone is taken.
constexpr float kBossInView = 6.0f;
// The titles that mark an offer of scrolls or weapons, and how far below the highest card a
// card's centre may sit and still count as one of the row.
constexpr const char* kChoiceTitles[] = {"UISelectEventPanel_Title", "UISelectWeaponPanel_LevelUp",
                                         "UISelectWeaponPanel_InitBuff", "UIBlackSmithPanel_Title"};
constexpr float kCardRowSlack = 40.0f;
// The buttons of the characters' and reward panels: take what is shown, spin the angel's wheel
// once, turn the devil down and leave.
constexpr const char* kPanelButtons[] = {"UIRevivePanel_Continue", "UIGetEventPanel_Confirm",
                                         "UINPCPanel_Leave", "NPC_Devil_Refuse",
                                         "UIAngelPanel_Spin"};
// An errand's press waits this long for its button to show; an optional one this long.
constexpr std::int64_t kErrandStepFrames = 600;
constexpr std::int64_t kErrandGlanceFrames = 60;
// A press repeated while its button shows stops after this many (a claim that never goes).
constexpr int kMostPressesOfAStep = 30;
// The label of the panels' and dialogs' close buttons.
constexpr const char* kCloseLabel = "X";

std::string Text(const char* key) {
    return QuarnLocalization::Get(key);
}

// The end panel's score: the digits of its "Score" label, or -1 when none shows.
int ShownScore(Engine::World& world) {
    for (const Engine::Text* text : world.GetSceneManager().FindAllActive<Engine::Text>()) {
        if (text->GetSceneObject().Name() != "Score") {
            continue;
        }
        const std::string& shown = text->VisibleText();
        if (!shown.empty() &&
            std::all_of(shown.begin(), shown.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return std::stoi(shown);
        }
    }
    return -1;
}

// Why PLAY cannot start a run when the player's stamina is short (PLAY then opens the stamina
// offers over the lobby), or empty. A player folder used for many roads in a row runs out.
std::string ShortStamina() {
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr || save->CurrentStamina.Value() >= Lobby::UIPlayGame::kStaminaCost) {
        return {};
    }
    return "the player has " + std::to_string(save->CurrentStamina.Value()) +
           " stamina and a run costs " + std::to_string(Lobby::UIPlayGame::kStaminaCost) +
           " (it refills with time; QUARN_HOME set to a new folder plays a new player)";
}

}  // namespace

ScriptedPlayer::ScriptedPlayer(Engine::World& world, Main::DisplayStack& display,
                               PlayerOptions options)
    : world_(world),
      display_(display),
      options_(std::move(options)),
      pointer_(
          std::make_unique<SdlPointer>(display.Backend().Window(), display.Backend().OutputSize())),
      look_(world),
      aimingToDie_(false) {}

ScriptedPlayer::~ScriptedPlayer() = default;

const std::string& ScriptedPlayer::Shown(const char* key) {
    auto found = shown_.find(key);
    if (found == shown_.end()) {
        found = shown_.emplace(key, Text(key)).first;
    }
    return found->second;
}

bool ScriptedPlayer::InRun() const {
    return world_.GetSceneManager().ActiveSceneName() == Main::SceneNames::Run;
}

void ScriptedPlayer::Milestone(const std::string& name, const std::string& shot) {
    const std::filesystem::path path = options_.screenshots / shot;
    display_.RequestScreenshot(path);
    report_.milestones.push_back(name);
    sawRun_ = sawRun_ || name == "run";
    std::printf("quarn: autoplay: %s (frame %lld, %s)\n", name.c_str(),
                static_cast<long long>(world_.GetTime().frameCount), path.string().c_str());
    std::fflush(stdout);
    if (options_.onMilestone) {
        options_.onMilestone(name);
    }
}

void ScriptedPlayer::Fail(const std::string& why) {
    if (report_.failure.empty()) {
        report_.failure = why;
        std::printf("quarn: autoplay: stopped: %s\n", why.c_str());
        std::fflush(stdout);
    }
}

void ScriptedPlayer::Tap(const SeenButton& button, int settleFrames) {
    std::printf("quarn: autoplay: pressing \"%s\"\n", button.label.c_str());
    pointer_->Tap(button.centre);
    settle_ = settleFrames;
}

void ScriptedPlayer::EnterPhase(Phase phase) {
    phase_ = phase;
    phaseFrames_ = 0;
}

bool ScriptedPlayer::IsRewardNotice(const SeenDialog& dialog) {
    // The rewards a claim paid, shown with only a close button.
    return dialog.title == Shown("QuestReward_Title") &&
           std::find(dialog.buttons.begin(), dialog.buttons.end(), kCloseLabel) !=
               dialog.buttons.end();
}

bool ScriptedPlayer::HeldByDialog(ScreenLook& look) {
    // Back in the lobby the road only waits for its last photograph, whatever shows.
    if (phase_ == Phase::Returning || phase_ == Phase::Done) {
        return false;
    }
    // An errand answers the dialogs its presses open (a step that finds no button to press
    // stops the road, naming what shows).
    if (phase_ == Phase::Errands) {
        return false;
    }
    // The lobby's notices are answered with OK; nothing else is (a retry or ban dialog would
    // hold the road until it is killed).
    const bool inLobby = phase_ == Phase::Lobby || phase_ == Phase::Errands ||
                         phase_ == Phase::ChooseChapter || phase_ == Phase::Starting;
    for (const SeenDialog& dialog : look.Dialogs()) {
        const auto offers = [&dialog](const std::string& label) {
            return std::find(dialog.buttons.begin(), dialog.buttons.end(), label) !=
                   dialog.buttons.end();
        };
        const bool resumeOffer = options_.resumeRun && !resumeAnswered_ &&
                                 dialog.title == Shown("Save_FindRecord_Title") &&
                                 offers(Shown("Common_Yes"));
        const bool answered =
            inLobby && (offers(Shown("Common_OK")) || resumeOffer || IsRewardNotice(dialog));
        if (!answered) {
            Fail("the game shows a dialog the player has no answer for: " + dialog.Describe());
            return true;
        }
    }
    return false;
}

void ScriptedPlayer::BeforeFrame() {
    if (Finished()) {
        return;
    }
    ++phaseFrames_;
    if (phase_ == Phase::Run) {
        RunFrame();
        return;
    }
    look_.Retake();
    ScreenLook& look = look_;
    if (HeldByDialog(look)) {
        return;
    }
    if (settle_ > 0) {
        --settle_;
        return;
    }
    const std::string& scene = world_.GetSceneManager().ActiveSceneName();
    switch (phase_) {
        case Phase::Login:
            if (scene == Main::SceneNames::Login && report_.milestones.empty() &&
                ++loginFrames_ >= kLoginShotFrames) {
                Milestone("login", "login.png");
            }
            if (scene == Main::SceneNames::Lobby) {
                EnterPhase(Phase::Lobby);
            } else if (phaseFrames_ > kLoginFrames) {
                Fail("the login did not reach the lobby");
            }
            return;
        case Phase::Returning:
            if (scene == Main::SceneNames::Lobby && phaseFrames_ >= kLobbySettleFrames) {
                Milestone("lobby again", "lobby-again.png");
                EnterPhase(Phase::Done);
            }
            return;
        case Phase::Done:
            return;
        default:
            InLobby(look);
            return;
    }
}

void ScriptedPlayer::RunFrame() {
    // The frame after a tap's settling reads the screen at once, as the lobby's frames do.
    if (settle_ > 0) {
        --settle_;
        framesToLook_ = 0;
        return;
    }
    ScreenLook* look = nullptr;
    if (framesToLook_ == 0) {
        framesToLook_ = kRunLookFrames;
        look_.Retake();
        look = &look_;
        if (HeldByDialog(*look)) {
            return;
        }
    }
    --framesToLook_;
    InRunScene(look);
}

void ScriptedPlayer::InLobby(ScreenLook& look) {
    const std::vector<SeenButton>& buttons = look.Buttons();
    if (InRun()) {
        EnterPhase(Phase::Run);
        return;
    }
    if (phase_ == Phase::Lobby) {
        if (phaseFrames_ < kLobbySettleFrames) {
            return;
        }
        Milestone("lobby", "lobby.png");
        EnterPhase(options_.resumeRun          ? Phase::Starting
                   : !options_.errands.empty() ? Phase::Errands
                                               : ChapterPhase());
        return;
    }
    // The resumed run is started by the offer's answer, not by PLAY.
    if (options_.resumeRun && !resumeAnswered_) {
        if (auto yes = FindByLabel(buttons, Shown("Common_Yes"))) {
            std::printf("quarn: autoplay: resuming the unfinished run\n");
            Tap(*yes, kAfterTapFrames);
            resumeAnswered_ = true;
            playPresses_ = kPlayPresses;
            phaseFrames_ = 0;
        } else if (phaseFrames_ > kPlayRetryFrames) {
            Fail("the lobby offered no unfinished run to resume");
        }
        return;
    }
    // Notices (a feature unlocked, a reward) cover the page until dismissed.
    if (auto ok = FindByLabel(buttons, Shown("Common_OK"))) {
        Tap(*ok, kAfterTapFrames);
        return;
    }
    for (const SeenDialog& dialog : look.Dialogs()) {
        if (IsRewardNotice(dialog)) {
            if (auto close = FindByLabel(buttons, kCloseLabel)) {
                Tap(*close, kAfterTapFrames);
                return;
            }
        }
    }
    // A guided step covers the lobby: the control its pointer shows is the one to press.
    if (auto target = TutorialTarget(buttons)) {
        Tap(*target, kAfterTapFrames);
        // It may leave another page shown, the chapter list closed with it.
        openedChapterList_ = false;
        return;
    }
    if (phase_ == Phase::Errands) {
        if (!RunErrands(buttons)) {
            EnterPhase(ChapterPhase());
        }
        return;
    }
    if (phase_ == Phase::ChooseChapter) {
        const std::string title = Lobby::UIGameModeItem::ChapterTitle(options_.chapter);
        if (auto chapter = FindByLabel(buttons, title)) {
            Tap(*chapter, kAfterTapFrames);
            EnterPhase(Phase::Starting);
        } else if (auto chooser = FindByLabel(buttons, Shown("Lobby_ChooseChapter"))) {
            Tap(*chooser, kAfterTapFrames);
            openedChapterList_ = true;
        } else if (auto battle = FindByObject(buttons, "BattleButton");
                   battle && !openedChapterList_) {
            // Another page is shown (a guided step ends on the enhancement page): the chapters
            // are chosen on the battle page, as the career's errands go back to it first.
            Tap(*battle, kAfterTapFrames);
        } else if (phaseFrames_ > kPlayRetryFrames) {
            // Shown but not pressable: a chapter opens once the one before it is finished.
            Fail(look.ShowsText(title) ? "the chapter \"" + title + "\" is locked for this player"
                                       : "the lobby shows no chapter \"" + title + "\" to choose");
        }
        return;
    }
    // Starting: press PLAY, and again when no run came of it.
    if (playPresses_ > 0 && phaseFrames_ < kPlayRetryFrames) {
        return;
    }
    if (playPresses_ >= kPlayPresses) {
        const std::string stamina = ShortStamina();
        Fail(stamina.empty() ? "PLAY was pressed but no run started" : stamina);
        return;
    }
    if (auto play = FindByLabel(buttons, Shown("Lobby_Play"))) {
        std::printf("quarn: autoplay: playing \"%s\"\n", Main::ToString(options_.chapter).c_str());
        Tap(*play, kAfterTapFrames);
        ++playPresses_;
        phaseFrames_ = 0;
    } else if (auto battle = FindByObject(buttons, "BattleButton")) {
        // Another page is shown (a guided step ends on the enhancement page): back to battle.
        Tap(*battle, kAfterTapFrames);
    } else if (phaseFrames_ > kPlayRetryFrames) {
        const std::string stamina = ShortStamina();
        Fail(stamina.empty() ? "the lobby shows no PLAY button" : stamina);
    }
}

ScriptedPlayer::Phase ScriptedPlayer::ChapterPhase() const {
    if (!options_.playChapter) {
        return Phase::Done;
    }
    return options_.chapter == Main::GameMode::Normal ? Phase::Starting : Phase::ChooseChapter;
}

void ScriptedPlayer::NextErrandStep() {
    ++errandStep_;
    stepFrames_ = 0;
    stepPresses_ = 0;
}

bool ScriptedPlayer::RunErrands(const std::vector<SeenButton>& buttons) {
    while (errand_ < options_.errands.size()) {
        const LobbyErrand& errand = options_.errands[errand_];
        if (errandStep_ == 0 && stepFrames_ == 0 && stepPresses_ == 0) {
            if (errand.due && !errand.due()) {
                std::printf("quarn: autoplay: %s: not needed\n", errand.name.c_str());
                ++errand_;
                continue;
            }
            std::printf("quarn: autoplay: next: %s\n", errand.name.c_str());
        }
        if (errandStep_ < errand.steps.size()) {
            break;
        }
        ++errand_;
        errandStep_ = 0;
        stepFrames_ = 0;
        stepPresses_ = 0;
    }
    if (errand_ >= options_.errands.size()) {
        return false;
    }
    const LobbyErrand& errand = options_.errands[errand_];
    const ErrandStep& step = errand.steps[errandStep_];
    ++stepFrames_;
    if (step.kind == ErrandStep::Kind::Check) {
        const std::string wrong = step.check ? step.check() : std::string();
        // An effect may follow its press after an animation: it is given the step's time.
        if (!wrong.empty() && stepFrames_ < kErrandStepFrames) {
            return true;
        }
        if (!wrong.empty()) {
            display_.RequestScreenshot(options_.screenshots / "stopped.png");
            Fail(errand.name + ": " + wrong + "; the screen shows: " + DescribeButtons(buttons));
            return true;
        }
        std::string shot = errand.name;
        std::replace(shot.begin(), shot.end(), ' ', '-');
        Milestone(errand.name, shot + ".png");
        settle_ = kAfterTapFrames;
        NextErrandStep();
        return true;
    }
    const bool repeats = step.kind == ErrandStep::Kind::PressWhileShown;
    if (std::optional<SeenButton> found = step.find(buttons);
        found && (!repeats || stepPresses_ < kMostPressesOfAStep)) {
        Tap(*found, kAfterTapFrames);
        ++stepPresses_;
        if (repeats) {
            stepFrames_ = 0;
        } else {
            NextErrandStep();
        }
        return true;
    }
    const bool pressed = repeats && stepPresses_ > 0;
    const std::int64_t patience =
        step.kind == ErrandStep::Kind::Press ? kErrandStepFrames : kErrandGlanceFrames;
    if (pressed || stepFrames_ > patience) {
        if (step.kind == ErrandStep::Kind::Press) {
            display_.RequestScreenshot(options_.screenshots / "stopped.png");
            Fail(errand.name + ": the screen shows no " + step.what +
                 " to press; it shows: " + DescribeButtons(buttons));
        } else {
            NextErrandStep();
        }
    }
    return true;
}

void ScriptedPlayer::InRunScene(ScreenLook* look) {
    if (world_.GetSceneManager().ActiveSceneName() == Main::SceneNames::Lobby) {
        EnterPhase(Phase::Returning);
        return;
    }
    // A boss can stand in the first area: the run's own milestone comes first all the same.
    if (!sawRun_) {
        if (phaseFrames_ >= kSceneSettleFrames) {
            Milestone("run", "run.png");
        }
        return;
    }
    WatchForBoss();
    if (options_.watchRun) {
        options_.watchRun(*this);
        if (Finished()) {
            pointer_->Release();
            return;
        }
    }
    // Between looks the player keeps to what it last saw.
    if (look != nullptr) {
        panelShown_ = HandlePanels(*look);
    }
    if (panelShown_) {
        return;
    }
    // A player out to die still fights until the first offer, so the road sees a choice.
    if (!aimingToDie_ && options_.outcome == Outcome::Die && sawChoice_) {
        aimingToDie_ = true;
        std::printf("quarn: autoplay: turning to the enemies to die\n");
    }
    if (!aimingToDie_ && phaseFrames_ > options_.runFrames) {
        aimingToDie_ = true;
        std::printf(
            "quarn: autoplay: awaiting victory: the run offered no end within %lld frames; "
            "ending it by dying\n",
            static_cast<long long>(options_.runFrames));
    } else if (aimingToDie_ && phaseFrames_ > 2 * options_.runFrames + 1) {
        Fail("the run did not end");
        return;
    }
    Steer();
}

bool ScriptedPlayer::HandlePanels(ScreenLook& look) {
    // Most looks show no panel and no offer: one question tells (answered without reading the
    // texts again while none changed), before the panels are asked for one by one.
    if (panelLabels_.empty()) {
        panelLabels_ = {Shown("UIGameOverPanel_Home"), Shown("UIYouAreDeadPanel_GiveUp")};
        for (const char* key : kPanelButtons) {
            panelLabels_.push_back(Shown(key));
        }
    }
    if (choiceTitles_.empty()) {
        for (const char* key : kChoiceTitles) {
            choiceTitles_.push_back(Shown(key));
        }
        look.LookFor(panelLabels_, choiceTitles_);
    }
    if (look.SeesNone()) {
        pickedCard_ = false;
        return false;
    }
    if (!look.LabelsAny(panelLabels_)) {
        return HandleChoice(look);
    }
    if (auto home = look.FindByLabel(Shown("UIGameOverPanel_Home"))) {
        if (std::find(report_.milestones.begin(), report_.milestones.end(), "end panel") ==
            report_.milestones.end()) {
            pointer_->Release();
            // The banner follows the rewards, not the outcome: a run that met no death panel
            // was won.
            report_.victory = !sawDeath_;
            report_.shownScore = ShownScore(world_);
            std::printf(
                "quarn: autoplay: the run ended in %s; the end panel shows \"%s\" and "
                "score %d\n",
                report_.victory ? "victory" : "defeat",
                look.ShowsText(Shown("UIGameOverPanel_Win"))
                    ? Shown("UIGameOverPanel_Win").c_str()
                    : Shown("UIGameOverPanel_Lose").c_str(),
                report_.shownScore);
            Milestone("end panel", "end-panel.png");
            settle_ = kAfterTapFrames;
            return true;
        }
        Tap(*home, kAfterTapFrames);
        return true;
    }
    if (auto giveUp = look.FindByLabel(Shown("UIYouAreDeadPanel_GiveUp"))) {
        pointer_->Release();
        // Out to win, the player takes the free revive (an advertisement) while one is offered.
        if (options_.outcome == Outcome::Win) {
            if (auto revive = look.FindByLabel(Shown("Common_Free"))) {
                std::printf("quarn: autoplay: the hero fell; taking the free revive\n");
                Tap(*revive, kAfterTapFrames);
                return true;
            }
        }
        if (!sawDeath_) {
            sawDeath_ = true;
            std::printf("quarn: autoplay: the hero died\n");
        }
        Tap(*giveUp, kAfterTapFrames);
        return true;
    }
    for (const char* key : kPanelButtons) {
        if (auto button = look.FindByLabel(Shown(key))) {
            Tap(*button, kAfterTapFrames);
            return true;
        }
    }
    return HandleChoice(look);
}

bool ScriptedPlayer::HandleChoice(ScreenLook& look) {
    // An offer shows its title over its cards, which are buttons: the buttons are hit-tested
    // only once a title shows.
    if (!look.ShowsAnyText(choiceTitles_) || look.Buttons().empty()) {
        pickedCard_ = false;
        return false;
    }
    const std::vector<SeenButton>& buttons = look.Buttons();
    pointer_->Release();
    if (!sawChoice_) {
        sawChoice_ = true;
        Milestone("choice panel", "choice-panel.png");
        settle_ = kAfterTapFrames;
        return true;
    }
    if (pickedCard_) {
        if (auto confirm = look.FindByLabel(Shown("SelectWeapon_Confirm"))) {
            Tap(*confirm, kAfterTapFrames);
            pickedCard_ = false;
            return true;
        }
    }
    // The cards are the top row of the panel's buttons: take the leftmost.
    float top = buttons.front().centre.y;
    for (const SeenButton& seen : buttons) {
        top = std::max(top, seen.centre.y);
    }
    const SeenButton* card = nullptr;
    for (const SeenButton& seen : buttons) {
        if (seen.centre.y > top - kCardRowSlack &&
            (card == nullptr || seen.centre.x < card->centre.x)) {
            card = &seen;
        }
    }
    Tap(*card, kAfterTapFrames);
    pickedCard_ = true;
    return true;
}

void ScriptedPlayer::WatchForBoss() {
    if (sawBoss_ || !Game::GameManager::IsExist()) {
        return;
    }
    Game::GameManager* run = Game::GameManager::Instance();
    const Game::BaseHero* hero = run->GameData().Hero();
    if (hero == nullptr) {
        return;
    }
    // Photographed when the fight is on screen: the boss close ahead of the hero.
    const float heroZ = hero->GetTransform().Position().z;
    for (const auto& entry : run->GameData().Enemy()) {
        const Creature::Enemy::BaseEnemy& enemy = *entry.Get();
        if (!enemy.IsBoss() || enemy.IsDead()) {
            continue;
        }
        const float ahead = enemy.GetTransform().Position().z - heroZ;
        if (ahead > 0.0f && ahead < kBossInView) {
            sawBoss_ = true;
            Milestone("boss", "boss.png");
            return;
        }
    }
}

void ScriptedPlayer::Steer() {
    Game::GameManager* run = Game::GameManager::IsExist() ? Game::GameManager::Instance() : nullptr;
    const Game::BaseHero* hero = run != nullptr ? run->GameData().Hero() : nullptr;
    Engine::UiSystem* ui = Engine::UiSystem::For(world_);
    if (hero == nullptr || ui == nullptr) {
        return;
    }
    const glm::vec3 heroAt = hero->GetTransform().Position();
    // An unheld finger goes down at the rest point whatever the target: the run is read only
    // to steer a held one.
    const bool held = pointer_->Held();
    const float target =
        held ? Steering::Target(sight_.See(*run, heroAt), aimingToDie_, steeringScratch_)
             : heroAt.x;
    const Steering::PointerStep step = Steering::NextPointerStep(
        target, heroAt.x, glm::vec2(ui->ScreenSize()), held, pointer_->Position());
    switch (step.kind) {
        case Steering::PointerStep::Kind::PressAt:
            // The press comes in the next frame's input step, which takes this answer.
            if (ui->RaycastBeforePress(step.at) == nullptr) {
                pointer_->Press(step.at);
            }
            return;
        case Steering::PointerStep::Kind::MoveTo:
            pointer_->MoveTo(step.at);
            return;
        case Steering::PointerStep::Kind::Release:
            pointer_->Release();
            return;
        case Steering::PointerStep::Kind::Stay:
            return;
    }
}

}  // namespace Quarn::Autoplay
