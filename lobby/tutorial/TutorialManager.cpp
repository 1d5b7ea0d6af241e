// TutorialManager: the lobby's one-time guided steps and the controls they point at.
#include "lobby/tutorial/TutorialManager.h"

#include <algorithm>
#include <any>

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "lobby/tutorial/TutorialEvents.h"
#include "lobby/unlock/SystemUnlocker.h"
#include "lobby/unlock/UnlockEvents.h"

namespace Quarn::Tutorial {

// Turns bus requests for guided steps into panels shown one after another. A request starts
// TryStartStep, which waits frame by frame until Busy clears, records the key in the save and
// sends OpenTutorialPanel; the panel fetches its control through GetTarget and reports back with
// StepEnded, which frees the next step. pending_ and activeStep_ are the state that keeps waiting
// steps in order.
void TutorialManager::OnCreate() {
    Framework::GlobalSingleton<TutorialManager>::OnCreate();
    subscriptions_.Add(
        Bus::Subscribe<Bus::Tutorial_GoldUpgrade>(this, &TutorialManager::OnGoldUpgrade));
    subscriptions_.Add(Bus::Subscribe<Bus::Tutorial_StartBtn>(this, &TutorialManager::OnStartBtn));
    subscriptions_.Add(
        Bus::Subscribe<Bus::RegisterTutorialTarget>(this, &TutorialManager::AddTarget));
}

// The handler returns at once while the step goes on waiting by itself, possibly over many frames.
void TutorialManager::OnGoldUpgrade(Event::EventArgs&) {
    TryStartStep(kGoldUpgrade).Detach();
}

void TutorialManager::OnStartBtn(Event::EventArgs&) {
    TryStartStep(kStartBtn).Detach();
}

void TutorialManager::OnDestroy() {
    subscriptions_.Clear();
}

void TutorialManager::AddTarget(Event::EventArgs& args) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The types
    // must match exactly: a key sent as a const char* is rejected.
    const auto* key = args.size() >= 2 ? std::any_cast<std::string>(&args[0]) : nullptr;
    auto* const* image = args.size() >= 2 ? std::any_cast<Engine::Image*>(&args[1]) : nullptr;
    if (key == nullptr || image == nullptr || *image == nullptr) {
        Engine::Log::Error("Invalid arguments for AddTutorialTarget");
        return;
    }
    // A control announced again under the same key replaces the earlier one.
    tutorialTarget[*key] = *image;
}

Engine::Image* TutorialManager::GetTarget(const std::string& key) const {
    const auto found = tutorialTarget.find(key);
    if (found == tutorialTarget.end()) {
        return nullptr;
    }
    Engine::Image* image = found->second.Get();
    return image != nullptr && !image->GetSceneObject().IsDestroyed() ? image : nullptr;
}

namespace {

bool Recorded(const std::string& key) {
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    return save != nullptr && std::find(save->TutorialRecord.begin(), save->TutorialRecord.end(),
                                        key) != save->TutorialRecord.end();
}

}  // namespace

// The order of the tests matters: the unlocker's existence is settled before Instance is used. The
// start button also gives way to a gold step that is still waiting, and every step waits until the
// unlocker's queue is empty and its lock is off.
bool TutorialManager::Busy(const std::string& key) const {
    if (!activeStep_.empty() || !Lobby::SystemUnlocker::IsExist()) {
        return true;  // another step on screen, or no lobby to teach in
    }
    if (key == kStartBtn && pending_.contains(kGoldUpgrade)) {
        return true;
    }
    const Lobby::SystemUnlocker& unlocker = *Lobby::SystemUnlocker::Instance();
    return !unlocker.IsQueueEmpty() || unlocker.IsLock();
}

// The key is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle after the first wait.
Engine::Task<void> TutorialManager::TryStartStep(std::string key) {
    if (Recorded(key)) {
        co_return;
    }
    pending_.insert(key);
    // This frame lets requests made together all enter pending_ before any of them is judged. If
    // StartBtn is asked for first and GoldUpgrade right after, StartBtn finds GoldUpgrade pending
    // and lets it go ahead.
    co_await Engine::NextFrame();
    while (Busy(key)) {
        co_await Engine::NextFrame();
    }
    pending_.erase(key);
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr || Recorded(key)) {
        co_return;  // the same step asked twice while waiting
    }
    save->TutorialRecord.push_back(key);
    // Nothing suspends between Busy turning false and this line, so two waiting steps cannot both
    // get through.
    activeStep_ = key;
    // Written before it is shown: a step cut short by leaving the app is not taught again.
    if (Common::GameSaveManager* keeper = Common::GameSaveManager::Current()) {
        keeper->SaveGame();
    }
    Bus::Send<Bus::OpenTutorialPanel>(key);
}

// The record is emptied before the event is sent, since TryStartStep gives up at once on a
// recorded key.
void TutorialManager::DebugStartTutorialGoldUpgrade() {
    if (Common::GameSave* save = Common::GameSaveManager::CurrentSave()) {
        save->TutorialRecord.clear();
    }
    Bus::Send<Bus::Tutorial_GoldUpgrade>();
}

void TutorialManager::DebugUnlockGoldUpgrade() {
    if (Common::GameSave* save = Common::GameSaveManager::CurrentSave()) {
        save->TutorialRecord.clear();
    }
    Bus::Send<Bus::UnlockSysQueue>(Lobby::UnlockSys::GoldUpgrade);
}

}  // namespace Quarn::Tutorial
