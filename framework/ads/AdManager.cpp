// AdManager: the one rewarded advertisement placement, shown on request over the bus.
#include "framework/ads/AdManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/services/RewardedAd.h"
#include "engine/services/RewardedAds.h"
#include "framework/ads/AdSettings.h"
#include "framework/analytics/LogManager.h"
#include "framework/audio/AudioManager.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/MainConfig.h"
#include "framework/online/S3ConfigManager.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"

namespace Quarn::Main {

namespace {

// A function-local static reached by reference, so UseService can set it before any manager
// exists. Null means that no service was given.
Engine::RewardedAds*& ServiceSlot() {
    static Engine::RewardedAds* service = nullptr;
    return service;
}

// Kept outside the manager so that an id configured early is picked up when the manager is
// created.
std::string& AdUnitIdSlot() {
    static std::string id(AdSettings::kDefaultAdUnitId);
    return id;
}

bool ContainsIgnoringCase(std::string_view text, std::string_view word) {
    // Takes an unsigned char because tolower is undefined for negative values, which a plain char
    // may hold.
    const auto lower = [](unsigned char c) { return std::tolower(c); };
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

// The no-ad card, or advertisements switched off remotely (no configuration yet: on).
bool SkipsAdvertisements() {
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    // The card is checked before the configuration, so it counts even when no configuration has
    // arrived.
    if (save != nullptr && save->Card_NoAD.Value() > 0) {
        return true;
    }
    if (!Network::S3ConfigManager::IsExist()) {
        return false;
    }
    const Network::MainConfig* config = Network::S3ConfigManager::Instance()->GetMainConfig();
    return config != nullptr && !config->ad_enable();
}

}  // namespace

// --- service and settings --------------------------------------------------------------------

void AdManager::UseService(Engine::RewardedAds* service) {
    // Stores a bare pointer without taking ownership. The slot is read again at each load, so a
    // replacement applies from the next load on.
    ServiceSlot() = service;
}

Engine::RewardedAds* AdManager::Service() {
    return ServiceSlot();
}

void AdManager::UseAdUnitId(std::string adUnitId) {
    AdUnitIdSlot() = std::move(adUnitId);
    // A live manager works from its own copy of the id, so that has to be updated too. An
    // advertisement already loaded or being loaded keeps the old id.
    if (IsExist()) {
        Instance()->_adUnitId = AdUnitIdSlot();
    }
}

const std::string& AdManager::ConfiguredAdUnitId() {
    return AdUnitIdSlot();
}

// --- lifecycle -------------------------------------------------------------------------------

void AdManager::OnCreate() {
    GlobalSingleton::OnCreate();
    isWaitLoading = false;
    _adUnitId = AdUnitIdSlot();
    // The local advertisement service serves no personalised advertisements and takes no
    // mediation consent flags, so there is no consent metadata to hand over here.
    subscriptions_.Add(Bus::Subscribe<Bus::ShowAD>(this, &AdManager::OnReceiveShowAD));
}

void AdManager::OnUpdate() {
    if (!isWaitLoading) {
        return;
    }
    // Unscaled time keeps the timeout running while the game is paused through its time scale.
    const double waited = GetWorld().GetTime().unscaledTime - loadStartedAt_;
    if (waited < kLoadTimeoutSeconds) {
        return;
    }
    Engine::Log::Warning("AdManager: the advertisement load got no answer within {} s",
                         kLoadTimeoutSeconds);
    ++loadNumber_;  // the answer, should it still come, is stale now
    // Ends the wait like any failed load: the asker is told false and isWaitLoading is cleared.
    AnswerLoad(nullptr,
               Engine::AdError{Engine::AdError::Code::Network,
                               fmt::format("no answer within {} seconds", kLoadTimeoutSeconds)});
}

void AdManager::OnDestroy() {
    subscriptions_.Clear();
    if (_rewardedAd) {
        _rewardedAd->Destroy();
        _rewardedAd.reset();
    }
}

// --- initialisation --------------------------------------------------------------------------

Engine::Task<void> AdManager::InitAds() {
    const Engine::Ref<AdManager> self(this);
    auto settle =
        Engine::Delay(kInitDelaySeconds, Engine::TimeMode::Scaled, DestroyToken()).Quietly();
    if (!co_await settle) {
        co_return;  // gone before the service was started
    }
    Engine::RewardedAds* service = Service();
    if (service == nullptr) {
        Engine::Log::Warning("AdManager: no advertisement service; advertisements stay off");
        co_return;
    }
    // The status is not examined: the first load is tried whatever it says.
    service->Initialize([self](const Engine::RewardedAds::InitializationStatus&) {
        if (AdManager* manager = self.Get()) {
            manager->AfterServiceInitialized();
        }
    });
}

void AdManager::AfterServiceInitialized() {
    PreloadAtEndOfFrame().Detach();
}

Engine::Task<void> AdManager::PreloadAtEndOfFrame() {
    co_await Engine::EndOfFrame(DestroyToken());
    // Nobody waits for this load, so the result handler is empty; the advertisement simply stays
    // in _rewardedAd for a later request.
    TryPreloadRewardedAD([](bool) {});
}

// --- requests --------------------------------------------------------------------------------

void AdManager::OnReceiveShowAD(Event::EventArgs& args) {
    // The pointer form of any_cast gives null on a mismatch instead of throwing. The type must
    // match exactly: a bare lambda stored in the argument is not a std::function and would not be
    // found.
    const auto* callback = args.empty() ? nullptr : std::any_cast<std::function<void()>>(&args[0]);
    // With advertisements skipped the player still gets the reward: the callback runs at once and
    // OnADFinished is raised, with no load, pause or advertisement log entry.
    if (SkipsAdvertisements()) {
        if (callback != nullptr && *callback) {
            (*callback)();
        }
        OnADFinished.Invoke();
        return;
    }
    // One load runs at a time. A request made meanwhile gets the toast and is dropped, so its
    // callback will not run.
    if (isWaitLoading) {
        Dialog::DialogManager::SendToast(Localization::QuarnLocalization::Get("AD_Not_Ready"));
        return;
    }
    // A lone callback implies that the next advertisement is preloaded. With (callback, false) it
    // is shown and nothing is loaded after it. Other argument shapes reach the last call, which
    // passes no callback.
    if (callback != nullptr && args.size() == 1) {
        ShowRewardedAD(*callback, true);
        return;
    }
    const auto* preload = args.size() >= 2 ? std::any_cast<bool>(&args[1]) : nullptr;
    if (callback != nullptr && preload != nullptr) {
        ShowRewardedAD(*callback, *preload);
        return;
    }
    ShowRewardedAD(nullptr, true);
}

// Plays the held advertisement at once if it can be shown, otherwise loads one and plays it from
// the load's answer. Both paths save the time scale just before playing, because OnCloseAD
// restores it from prevTimeScale.
void AdManager::ShowRewardedAD(std::function<void()> OnShowFinished, bool preloadNextAD) {
    if (RewardedADIsReady()) {
        prevTimeScale = TimeScale();
        PlayRewardedAD(preloadNextAD, std::move(OnShowFinished));
        return;
    }
    const Engine::Ref<AdManager> self(this);
    TryPreloadRewardedAD(
        [self, preloadNextAD, OnShowFinished = std::move(OnShowFinished)](bool loaded) mutable {
            AdManager* manager = self.Get();
            // When the load fails the request ends here and OnShowFinished is not called, so no
            // reward is given without an advertisement.
            if (!loaded || manager == nullptr || !manager->RewardedADIsReady()) {
                return;
            }
            // Read here rather than at the request, since the time scale may have changed during
            // the wait.
            manager->prevTimeScale = manager->TimeScale();
            manager->PlayRewardedAD(preloadNextAD, std::move(OnShowFinished));
        });
}

// Replaces the held advertisement with a new one. While a load is running the call returns without
// using OnLoadFinished, so callers cannot count on an answer.
void AdManager::TryPreloadRewardedAD(std::function<void(bool)> OnLoadFinished) {
    if (isWaitLoading) {
        return;
    }
    // The flag, handler and number are all set before Load, because the answer is checked against
    // them and may arrive inside that call.
    isWaitLoading = true;
    if (_rewardedAd) {
        _rewardedAd->Destroy();
        _rewardedAd.reset();
    }
    loadFinished_ = std::move(OnLoadFinished);
    // Ties an answer to its load. If load 4 times out, the number goes to 5 and the next load is
    // 6, so a late answer carrying 4 is destroyed instead of being taken for the new one.
    const std::uint64_t number = ++loadNumber_;
    loadStartedAt_ = GetWorld().GetTime().unscaledTime;
    Engine::RewardedAds* service = Service();
    if (service == nullptr) {
        // Goes through AnswerLoad so that the asker hears of the failure and the flag set above is
        // cleared.
        AnswerLoad(nullptr,
                   Engine::AdError{Engine::AdError::Code::NotReady, "no advertisement service"});
        return;
    }
    const Engine::Ref<AdManager> self(this);
    service->Load(_adUnitId, [self, number](std::shared_ptr<Engine::RewardedAd> ad,
                                            std::optional<Engine::AdError> error) {
        AdManager* manager = self.Get();
        if (manager == nullptr || !manager->isWaitLoading || manager->loadNumber_ != number) {
            // Too late (timed out) or nobody left to show it: release it.
            if (ad) {
                ad->Destroy();
            }
            return;
        }
        manager->AnswerLoad(std::move(ad), std::move(error));
    });
}

// The single end of every load, whether answered, timed out or without a service. isWaitLoading
// stays true while the handler runs, so a load requested from inside it is refused.
void AdManager::AnswerLoad(std::shared_ptr<Engine::RewardedAd> ad,
                           std::optional<Engine::AdError> error) {
    // The slot is free again once the asker has seen the result, also when it throws.
    struct ClearLoading {
        bool& flag;
        ~ClearLoading() { flag = false; }
    } clear{isWaitLoading};
    // Moved out before the call, so the handler cannot run twice and the member is empty for the
    // next load.
    std::function<void(bool)> done = std::exchange(loadFinished_, nullptr);
    // An error counts as failure even when an advertisement came with it; that one is released.
    if (!ad || error) {
        if (ad) {
            ad->Destroy();
        }
        const std::string message = error ? error->message : std::string();
        Log::LogManager::Instance()->LogError("RewardedAd Load Failed: " + message, "Warning");
        if (done) {
            done(false);
        }
        return;
    }
    // Stored before the handler runs, since the one from ShowRewardedAD checks RewardedADIsReady
    // and plays it straight away.
    _rewardedAd = std::move(ad);
    if (done) {
        done(true);
    }
}

// --- showing ---------------------------------------------------------------------------------

void AdManager::PlayRewardedAD(bool preloadNextAD, std::function<void()> OnShowFinished) {
    // Expects prevTimeScale to have been saved by the caller. The three callbacks drive the rest:
    // a reward is queued, a failure is logged, and closing resumes the music and pays out.
    if (!_rewardedAd) {
        return;
    }
    // Asked through IsExist so that an advertisement never creates an audio manager.
    if (Audio::AudioManager::IsExist()) {
        Audio::AudioManager::Instance()->PauseBGM();
    }
    const Engine::Ref<AdManager> self(this);
    Engine::RewardedAd::Callbacks callbacks;
    callbacks.onReward = [self, OnShowFinished](const Engine::RewardedAd::Reward&) {
        if (AdManager* manager = self.Get()) {
            manager->OnAdRewarded(OnShowFinished);
        }
    };
    callbacks.onFailed = [self](const Engine::AdError&) {
        if (AdManager* manager = self.Get()) {
            manager->OnAdFailedToShow();
        }
    };
    callbacks.onClosed = [self, preloadNextAD] {
        if (AdManager* manager = self.Get()) {
            manager->OnAdClosed(preloadNextAD);
        }
    };
    // Held by the lambda's copy: the advertisement stays alive while it is being shown.
    std::shared_ptr<Engine::RewardedAd> ad = _rewardedAd;
    // The local shared pointer keeps the object alive through this call even if a callback resets
    // _rewardedAd.
    ad->Show(std::move(callbacks));
}

// The reward is only queued here and paid in OnAdClosed, so it does not run behind the
// advertisement. It is queued before OnADFinished is raised, so a throwing listener cannot lose
// it.
void AdManager::OnAdRewarded(std::function<void()> OnShowFinished) {
    try {
        OnCloseADAction.push_back(std::move(OnShowFinished));
        OnADFinished.Invoke();
        LogAd(Log::AdResult::Complete);
    } catch (const std::exception& error) {
        Engine::Log::Warning("AdManager: a reward handler failed: {}", error.what());
    } catch (...) {
        Engine::Log::Warning("AdManager: a reward handler failed");
    }
}

void AdManager::OnAdFailedToShow() {
    LogAd(Log::AdResult::Failed);
}

void AdManager::OnAdClosed(bool preloadNextAD) {
    if (Audio::AudioManager::IsExist()) {
        Audio::AudioManager::Instance()->ResumeBGM();
    }
    if (preloadNextAD) {
        // Destroys the advertisement just closed, which _rewardedAd still holds, and requests its
        // successor.
        TryPreloadRewardedAD([](bool) {});
    }
    OnCloseAD().Detach();
    // Taken out first: a callback may ask for the next advertisement.
    std::vector<std::function<void()>> actions = std::exchange(OnCloseADAction, {});
    for (const auto& action : actions) {
        // Requests made without a callback queue an empty function, and calling one would throw.
        if (!action) {
            continue;
        }
        // Caught per action, so a failing reward does not keep the later ones from being paid.
        try {
            action();
        } catch (const std::exception& error) {
            Engine::Log::Error("AdManager: an advertisement reward failed: {}", error.what());
        }
    }
}

Engine::Task<void> AdManager::OnCloseAD() {
    // Waits until the reward callbacks have run, so a time scale they set in this frame is
    // replaced by prevTimeScale.
    co_await Engine::EndOfFrame(DestroyToken());
    TimeScale() = prevTimeScale;
    LogAd(Log::AdResult::Closed);
}

void AdManager::LogAd(Log::AdResult result) const {
    Log::LogManager::Instance()->LogAdEvent(result, Log::AdType::Rewarded, GetMediationName(),
                                            _adUnitId);
}

// --- queries ---------------------------------------------------------------------------------

std::string AdManager::GetMediationName() const {
    return MediationNameOf(_rewardedAd ? std::string_view(_rewardedAd->AdapterClassName())
                                       : std::string_view());
}

std::string AdManager::MediationNameOf(std::string_view adapterClassName) {
    // No adapter name, which includes no advertisement held, gets a label of its own so that it
    // stands out in the log.
    if (adapterClassName.empty()) {
        return std::string(kOwnNetworkLabel) + "_NullOrEmpty";
    }
    struct Network {
        std::string_view word;
        std::string_view label;
    };
    static constexpr Network kNetworks[] = {
        {kMediationWord, kMediationLabel}, {"applovin", "AppLovin"}, {"ironsource", "IronSource"},
        {"facebook", "Facebook"},          {"adcolony", "AdColony"}, {"customevent", "CustomEvent"},
    };
    // The first matching row wins, and case does not matter: "IronSourceAdapter" becomes
    // "IronSource". Our own network's word is tried after the table and with exact case, so a
    // partner's class that also contains it keeps the partner's label. An unknown name is returned
    // unchanged.
    for (const Network& network : kNetworks) {
        if (ContainsIgnoringCase(adapterClassName, network.word)) {
            return std::string(network.label);
        }
    }
    if (adapterClassName.find(kOwnNetworkWord) != std::string_view::npos) {
        return std::string(kOwnNetworkLabel);
    }
    return std::string(adapterClassName);
}

bool AdManager::RewardedADIsReady() const {
    // Holding an advertisement is not enough; it is also asked each time whether it can still be
    // shown.
    return _rewardedAd && _rewardedAd->CanShow();
}

void AdManager::ReturnTimeScale() {
    // Restores at once what OnCloseAD restores at the end of the frame, from the same saved value.
    TimeScale() = prevTimeScale;
}

void AdManager::OpenAdInspector() {
    // The local advertisement service has no inspector of its own: it closes at once with
    // that as its error, which the player sees like any inspector error.
    Dialog::DialogManager::SendToast("The ad inspector is not available on this platform");
}

std::string AdManager::GetGAID() {
    return "not mobile";
}

// Returns a reference to the world's own time scale, so assigning to the result changes the speed
// of the game.
float& AdManager::TimeScale() {
    return GetWorld().GetTime().timeScale;
}

}  // namespace Quarn::Main
