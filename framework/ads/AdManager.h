// AdManager: the one rewarded advertisement placement, shown on request over the bus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/services/AdError.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/singletons/GlobalSingleton.h"
#include "framework/vocab/LogEnums.h"

namespace Engine {
class RewardedAd;
class RewardedAds;
}  // namespace Engine

namespace Quarn::Main {

/// Watching a rewarded advertisement is one way of paying in the game. The manager owns the
/// single rewarded placement of the advertisement service: it initialises the service during
/// the login, keeps one advertisement preloaded, shows it when "ShowAD" arrives on the bus and
/// runs the asker's callback once the reward was earned and the advertisement has closed, then
/// restores the game's time scale at the end of that frame. Every outcome goes to analytics. A
/// player with the no-ad card, or a remote configuration with advertisements off, gets the
/// reward at once without an advertisement.
///
/// "ShowAD" carries [callback] or [callback, bool preloadNext]; the callback is a
/// std::function<void()>. A request while a load is under way is refused with the toast
/// "AD_Not_Ready"; its callback never runs.
///
/// The slot is empty, loading or loaded. A load that gets no answer within kLoadTimeoutSeconds
/// of real time ends as a failed load (a late answer is then dropped and its advertisement
/// destroyed), so one lost answer cannot refuse every later request.
///
/// The service is the app's (AdServices sets it; tests set their own); with none, every load
/// fails at once. A global manager, created on first use and kept for the life of the app.
/// Main thread only; the service's answers arrive there through the world's main-thread queue.
class AdManager : public Framework::GlobalSingleton<AdManager> {
public:
    /// Game seconds InitAds waits before it initialises the service.
    static constexpr float kInitDelaySeconds = 3.0f;
    /// Real seconds after which a load that got no answer counts as failed.
    static constexpr float kLoadTimeoutSeconds = 30.0f;

    /// Raised when a reward is earned, and when an advertisement is skipped because of the
    /// no-ad card or the remote switch.
    Engine::Event<> OnADFinished;

    /// Sets the advertisement service of this app run (null: no advertisement can load).
    static void UseService(Engine::RewardedAds* service);
    /// The service in use, or null.
    static Engine::RewardedAds* Service();
    /// Sets the rewarded ad unit id of the maker's account (also for a live manager).
    static void UseAdUnitId(std::string adUnitId);
    /// The ad unit id the next manager starts with.
    static const std::string& ConfiguredAdUnitId();

    /// Registers "ShowAD" on the bus.
    void OnCreate() override;
    /// Ends a load that has waited too long for its answer.
    void OnUpdate() override;
    /// Removes "ShowAD" (while the bus exists) and drops the loaded advertisement.
    void OnDestroy() override;

    /// Waits kInitDelaySeconds of game time, initialises the service and, once it reports
    /// back (whatever its status), preloads the first advertisement at the end of a frame.
    Engine::Task<void> InitAds();
    /// The handler of "ShowAD".
    void OnReceiveShowAD(Event::EventArgs& args);
    /// Shows the loaded advertisement, or loads one first and shows it when the load succeeds.
    void ShowRewardedAD(std::function<void()> OnShowFinished, bool preloadNextAD);
    /// Starts one load unless one is under way (then OnLoadFinished is never called).
    void TryPreloadRewardedAD(std::function<void(bool)> OnLoadFinished);
    /// Shows the loaded advertisement with the reward, failure and close handlers.
    void PlayRewardedAD(bool preloadNextAD, std::function<void()> OnShowFinished);
    /// At the end of the frame: restores the saved time scale and logs the close.
    Engine::Task<void> OnCloseAD();
    /// The label of the ad network that served the loaded advertisement.
    std::string GetMediationName() const;
    /// The label for a mediation adapter class name (empty: the own network + "_NullOrEmpty").
    static std::string MediationNameOf(std::string_view adapterClassName);
    /// Whether an advertisement is loaded and can be shown.
    bool RewardedADIsReady() const;
    /// Sets the game's time scale back to the one saved when the advertisement was shown.
    void ReturnTimeScale();
    /// Opens the service's diagnostic inspector; an error it closes with is toasted.
    void OpenAdInspector();
    /// The advertising identifier shown on a lobby label; "not mobile" on this platform.
    static std::string GetGAID();

    /// Whether a load is under way.
    bool IsWaitLoading() const { return isWaitLoading; }
    /// The ad unit id of every load, reported as the placement.
    const std::string& AdUnitId() const { return _adUnitId; }
    /// The time scale saved when the last advertisement was shown.
    float PrevTimeScale() const { return prevTimeScale; }
    /// Asker callbacks waiting for the advertisement to close.
    std::size_t PendingCloseActions() const { return OnCloseADAction.size(); }
    /// The loaded (or showing) advertisement, or null.
    const std::shared_ptr<Engine::RewardedAd>& LoadedAd() const { return _rewardedAd; }

    /// The label of this platform's own advertisement network.
    static constexpr std::string_view kOwnNetworkLabel = "QuarnLocal";
    /// The word (matched with case) that names the own network in an adapter class name.
    static constexpr std::string_view kOwnNetworkWord = "QuarnLocal";
    /// The label of the mediation network, and its word (matched ignoring case).
    static constexpr std::string_view kMediationLabel = "AdRelay";
    static constexpr std::string_view kMediationWord = "adrelay";

private:
    void AnswerLoad(std::shared_ptr<Engine::RewardedAd> ad, std::optional<Engine::AdError> error);
    void OnAdRewarded(std::function<void()> OnShowFinished);
    void OnAdFailedToShow();
    void OnAdClosed(bool preloadNextAD);
    void AfterServiceInitialized();
    Engine::Task<void> PreloadAtEndOfFrame();
    void LogAd(Log::AdResult result) const;
    float& TimeScale();

    // The loaded advertisement; replaced (the old one destroyed) when a new load starts.
    std::shared_ptr<Engine::RewardedAd> _rewardedAd;
    std::string _adUnitId;
    bool isWaitLoading = false;
    float prevTimeScale = 1.0f;
    std::vector<std::function<void()>> OnCloseADAction;

    // The load under way: its number (answers of older loads are stale), when it started (real
    // time) and who waits for its result.
    std::uint64_t loadNumber_ = 0;
    double loadStartedAt_ = 0.0;
    std::function<void(bool)> loadFinished_;

    // The bus handlers it hears, removed with it.
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Main
