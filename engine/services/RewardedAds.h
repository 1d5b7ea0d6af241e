// RewardedAds: the local stand-in for a rewarded-advertisement SDK with mediation.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/AdError.h"
#include "engine/services/RewardedAd.h"

namespace Engine {

class AdPresenter;
class MainThreadQueue;

namespace detail {

/// State shared by the service and the ads it loaded, so an ad never reaches a dead service.
struct RewardedAdsShared {
    enum class ShowScript { Reward, FailToShow, CloseBeforeReward };

    MainThreadQueue* queue = nullptr;
    AdPresenter* presenter = nullptr;
    bool alive = true;
    float adSeconds = 5.0f;
    std::deque<ShowScript> showScript;
};

}  // namespace detail

/// The rewarded-advertisement SDK the game's ad manager drives, as a local stand-in: initialise
/// with a callback, load an ad by unit id (an ad, or an error such as no fill), then show it
/// through the ad's own callbacks. Advertisements are put on screen by an `AdPresenter`: at once
/// headless, a few seconds with a countdown in a window.
///
/// Every answer arrives asynchronously, like the SDK's: on the main thread at the next drain of
/// the main-thread queue, never inside the call that asked. Tests script what the next loads and
/// shows do (no fill, a load error, a show failure, a close before the reward) and which adapter
/// serves an ad. Main thread only; the queue and the presenter must outlive the service.
class RewardedAds {
public:
    using ShowScript = detail::RewardedAdsShared::ShowScript;
    enum class LoadScript { Fill, NoFill, Error };

    struct InitializationStatus {
        bool ready = true;
        std::string description;
    };
    using LoadCallback =
        std::function<void(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error)>;

    RewardedAds(MainThreadQueue& queue, AdPresenter& presenter);
    /// Ads still held can no longer be shown, and pending answers are dropped.
    ~RewardedAds();
    RewardedAds(const RewardedAds&) = delete;
    RewardedAds& operator=(const RewardedAds&) = delete;

    /// Initialises the SDK; done gets its status.
    void Initialize(std::function<void(const InitializationStatus&)> done);
    /// Whether initialisation has completed.
    bool IsInitialized() const { return initialized_; }
    /// Loads an ad for unitId; done gets the ad, or nothing and an error.
    void Load(std::string unitId, LoadCallback done);
    /// Loads started so far.
    int LoadsStarted() const { return loadsStarted_; }

    /// Makes the next load (in order of scripting) fill, find no fill or fail; detail is the
    /// adapter class name of a fill or the message of an error.
    void ScriptLoad(LoadScript outcome, std::string detail = {});
    /// Makes the next show (in order of scripting) reward, fail, or close before the reward.
    void ScriptShow(ShowScript outcome);
    /// The adapter class name of unscripted fills.
    void SetDefaultAdapterClassName(std::string name) { defaultAdapter_ = std::move(name); }
    /// How long an advertisement runs when presented in a window.
    void SetAdSeconds(float seconds) { shared_->adSeconds = seconds; }

    /// The adapter class name of this stand-in's own network.
    static constexpr const char* kOwnAdapterClassName = "QuarnLocalAdAdapter";

private:
    struct ScriptedLoad {
        LoadScript outcome;
        std::string detail;
    };

    std::shared_ptr<detail::RewardedAdsShared> shared_;
    std::deque<ScriptedLoad> loadScript_;
    std::string defaultAdapter_ = kOwnAdapterClassName;
    bool initialized_ = false;
    int loadsStarted_ = 0;
};

}  // namespace Engine
