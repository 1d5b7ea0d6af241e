// TutorialManager: the lobby's one-time guided steps and the controls they point at.
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/singletons/GlobalSingleton.h"

namespace Engine {
class Image;
}

namespace Quarn::Tutorial {

/// Lives for the app run and listens before the lobby's target markers announce themselves.
/// A step starts at most once per account: its key is appended to the record's tutorial list
/// (and the record written) when its panel opens, after any system announcements have closed,
/// so a finished or interrupted step is never offered again. A step waits while another one is
/// on screen, and outside the lobby (it comes at the next lobby visit), so steps asked for
/// together follow each other (the enhancement first: the start button is the last thing a
/// player is shown before the first run).
class TutorialManager : public Framework::GlobalSingleton<TutorialManager> {
public:
    static constexpr const char* kGoldUpgrade = "GoldUpgrade";
    static constexpr const char* kStartBtn = "StartBtn";

    /// "RegisterTutorialTarget" [key, image]: keeps the image under the key.
    void AddTarget(Event::EventArgs& args);
    /// The target of key; null when missing or its object is gone.
    Engine::Image* GetTarget(const std::string& key) const;
    /// Starts the step unless the record has it (not awaited by callers).
    Engine::Task<void> TryStartStep(std::string key);
    /// The tutorial panel says its step has ended (closed or released).
    void StepEnded() { activeStep_.clear(); }
    /// The step on screen (empty when none).
    const std::string& ActiveStep() const { return activeStep_; }

    /// Developer actions (the settings panel's debug controls): the whole tutorial record is
    /// emptied (the review request's entry too) and the gold step, or the gold upgrades'
    /// announcement and then the step, comes again.
    void DebugStartTutorialGoldUpgrade();
    void DebugUnlockGoldUpgrade();

    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnGoldUpgrade(Event::EventArgs& args);
    void OnStartBtn(Event::EventArgs& args);

    bool Busy(const std::string& key) const;

    std::map<std::string, Engine::Ref<Engine::Image>, std::less<>> tutorialTarget;
    std::string activeStep_;
    // Steps asked for and still waiting.
    std::set<std::string> pending_;
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Tutorial
