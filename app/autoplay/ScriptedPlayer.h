// ScriptedPlayer: plays the game's main road by looking at the screen and using the mouse.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/autoplay/LobbyErrand.h"
#include "app/autoplay/RunSight.h"
#include "app/autoplay/ScreenReader.h"
#include "app/autoplay/Steering.h"
#include "framework/vocab/GameMode.h"

namespace Engine {
class World;
}  // namespace Engine

namespace Quarn::Main {
class DisplayStack;
}  // namespace Quarn::Main

namespace Quarn::Game {
class GameManager;
}  // namespace Quarn::Game

namespace Quarn::Autoplay {

class SdlPointer;

enum class Outcome { Win, Die };

struct PlayerOptions {
    Outcome outcome = Outcome::Die;
    Main::GameMode chapter = Main::GameMode::Normal;
    /// Frames of a run spent aiming to win before the player ends the run by dying instead
    /// (a world without an end to reach must not hold the road for ever).
    std::int64_t runFrames = 60000;
    /// Where the milestone screenshots go.
    std::filesystem::path screenshots;
    /// Told each milestone's name as it is reached (after its line is printed).
    std::function<void(const std::string&)> onMilestone;
    /// Paid in the lobby, in order, before the chapter is chosen and played.
    std::vector<LobbyErrand> errands;
    /// Answers the lobby's offer to resume an unfinished run with yes (else such an offer is a
    /// dialog it has no answer for), and plays the resumed run instead of pressing PLAY.
    bool resumeRun = false;
    /// Plays the chapter after the errands; without, the road ends once they are done.
    bool playChapter = true;
    /// Looks at each frame of the run after its first milestone; it may take milestones, fail
    /// the road or stop it there (StopHere).
    std::function<void(class ScriptedPlayer&)> watchRun;
};

/// What the player saw on its way.
struct PlayerReport {
    std::vector<std::string> milestones;
    bool victory = false;
    /// The end panel's score as shown, or -1 before it showed.
    int shownScore = -1;
    /// Set when it could not go on (the line printed says why).
    std::string failure;
};

/// Called once before each frame: it reads the visible buttons (found by their labels) and the
/// hero's place, and acts only through the mouse events the window would deliver. Its road:
/// the login, the lobby, PLAY on the chosen chapter, the run (steering by drags, taking the
/// first card of each offer, leaving characters), the end panel, home, and the lobby again.
/// Each milestone prints one line and writes a screenshot. A dialog it has no answer for (a
/// retry or ban dialog, anything but the lobby's OK notices) stops it at once with what the
/// dialog shows.
class ScriptedPlayer {
public:
    ScriptedPlayer(Engine::World& world, Main::DisplayStack& display, PlayerOptions options);
    ~ScriptedPlayer();
    ScriptedPlayer(const ScriptedPlayer&) = delete;
    ScriptedPlayer& operator=(const ScriptedPlayer&) = delete;

    void BeforeFrame();
    /// Prints one line, photographs the screen as shot and tells the options' listener.
    void Milestone(const std::string& name, const std::string& shot);
    /// Stops the road with the reason (printed once).
    void Fail(const std::string& why);
    /// Ends the road where it is (its run left as it stands).
    void StopHere() { EnterPhase(Phase::Done); }
    /// Back in the lobby after a run (or stopped by a failure).
    bool Finished() const { return phase_ == Phase::Done || !report_.failure.empty(); }
    /// In the run scene, where nothing waits for the network.
    bool InRun() const;
    const PlayerReport& Report() const { return report_; }

private:
    enum class Phase { Login, Lobby, Errands, ChooseChapter, Starting, Run, Returning, Done };

    /// Fails when a dialog shows that the player has no answer for in its phase.
    bool HeldByDialog(ScreenLook& look);
    bool IsRewardNotice(const SeenDialog& dialog);
    /// The text a key shows, looked up once (the road keeps its language).
    const std::string& Shown(const char* key);
    void Tap(const SeenButton& button, int settleFrames);
    void InLobby(ScreenLook& look);
    /// One frame of the run: the screen read at a person's pace, the hero steered every frame.
    void RunFrame();
    /// With a look on the frames the screen is read, else nullptr.
    void InRunScene(ScreenLook* look);
    /// One look at the errand under way; true while errands are left.
    bool RunErrands(const std::vector<SeenButton>& buttons);
    void NextErrandStep();
    Phase ChapterPhase() const;
    bool HandlePanels(ScreenLook& look);
    bool HandleChoice(ScreenLook& look);
    void WatchForBoss();
    /// Steers the hero by the finger (Steering's maths over what the run's sight sees).
    void Steer();
    void EnterPhase(Phase phase);

    Engine::World& world_;
    Main::DisplayStack& display_;
    PlayerOptions options_;
    std::unique_ptr<SdlPointer> pointer_;
    /// Retaken on each frame the screen is read.
    ScreenLook look_;
    PlayerReport report_;
    Phase phase_ = Phase::Login;
    std::int64_t phaseFrames_ = 0;
    int settle_ = 0;
    /// Run frames until the screen is read again (0: this frame).
    int framesToLook_ = 0;
    /// The last look found a panel in front of the run (nothing to steer through).
    bool panelShown_ = false;
    bool pickedCard_ = false;
    bool aimingToDie_ = false;
    bool sawChoice_ = false;
    bool sawBoss_ = false;
    /// The run's own milestone was taken (it comes before the run's others).
    bool sawRun_ = false;
    bool sawDeath_ = false;
    int playPresses_ = 0;
    /// The chapter list was opened since the last guided step (the battle page was shown).
    bool openedChapterList_ = false;
    /// The titles of the offers of scrolls and weapons, as shown.
    std::vector<std::string> choiceTitles_;
    // The labels of the panels' buttons (HandlePanels), looked up once.
    std::vector<std::string> panelLabels_;
    // By the address of the key: the keys are the literals of the road.
    std::unordered_map<const char*, std::string> shown_;
    std::int64_t loginFrames_ = 0;
    std::size_t errand_ = 0;
    std::size_t errandStep_ = 0;
    std::int64_t stepFrames_ = 0;
    int stepPresses_ = 0;
    bool resumeAnswered_ = false;
    RunSight sight_;
    Steering::Scratch steeringScratch_;
};

}  // namespace Quarn::Autoplay
