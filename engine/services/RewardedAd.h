// RewardedAd: one loaded rewarded advertisement of the advertisement stand-in.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/services/AdError.h"

namespace Engine {

namespace detail {
struct RewardedAdsShared;
}

/// A loaded rewarded advertisement, handed out by `RewardedAds::Load`. It can be shown once;
/// `Show` reports through three callbacks, each delivered on the main thread at the next drain of
/// the main-thread queue: `onReward` when the player has earned the reward (the ad ran to its
/// end), `onClosed` when the ad went away (after the reward, or without it when closed early),
/// `onFailed` when it could not be shown. An ad outliving its service can no longer be shown.
class RewardedAd {
public:
    /// The reward a watched advertisement grants.
    struct Reward {
        std::string type = "reward";
        int amount = 1;
    };
    struct Callbacks {
        std::function<void(const Reward&)> onReward;
        std::function<void(const AdError&)> onFailed;
        std::function<void()> onClosed;
    };

    RewardedAd(std::shared_ptr<detail::RewardedAdsShared> shared, std::string unitId,
               std::string adapterClassName);

    /// Whether the ad is loaded, not yet shown and not destroyed.
    bool CanShow() const;
    /// The ad unit it was loaded for.
    const std::string& UnitId() const { return unitId_; }
    /// The class name of the mediation adapter that served it (its response information); may be
    /// empty.
    const std::string& AdapterClassName() const { return adapterClassName_; }
    /// Shows the ad once (see the class comment for the callbacks).
    void Show(Callbacks callbacks);
    /// Releases the ad; it can no longer be shown.
    void Destroy() { destroyed_ = true; }
    /// Whether `Destroy` was called.
    bool IsDestroyed() const { return destroyed_; }

private:
    std::shared_ptr<detail::RewardedAdsShared> shared_;
    std::string unitId_;
    std::string adapterClassName_;
    bool shown_ = false;
    bool destroyed_ = false;
};

}  // namespace Engine
