// RewardedAd: one loaded rewarded advertisement of the advertisement stand-in.
#include "engine/services/RewardedAd.h"

#include <utility>

#include "engine/async/MainThreadQueue.h"
#include "engine/services/AdPresenter.h"
#include "engine/services/RewardedAds.h"

namespace Engine {

namespace {

using Shared = detail::RewardedAdsShared;

// Answers go through the queue so they arrive like the SDK's: later, on the main thread, and
// only while the service still lives.
void Deliver(const std::shared_ptr<Shared>& shared, std::function<void()> callback) {
    // With the service gone the answer is dropped silently: none of the ad's callbacks runs.
    if (!shared->alive || shared->queue == nullptr) {
        return;
    }
    // Held weakly so that a queued answer does not keep the state alive. `alive` is checked again
    // when the answer runs, because an ad may still own the state after its service was destroyed,
    // and then `lock` alone would succeed.
    std::weak_ptr<Shared> weak = shared;
    shared->queue->Post([weak, callback = std::move(callback)] {
        if (auto alive = weak.lock(); alive && alive->alive) {
            callback();
        }
    });
}

}  // namespace

RewardedAd::RewardedAd(std::shared_ptr<detail::RewardedAdsShared> shared, std::string unitId,
                       std::string adapterClassName)
    : shared_(std::move(shared)),
      unitId_(std::move(unitId)),
      adapterClassName_(std::move(adapterClassName)) {}

bool RewardedAd::CanShow() const {
    return shared_ && shared_->alive && !shown_ && !destroyed_;
}

void RewardedAd::Show(Callbacks callbacks) {
    // Wraps an error as the argument-free callback `Deliver` takes. The callbacks are captured by
    // copy, since the answer runs after `Show` has returned.
    auto failed = [callbacks](AdError error) {
        return [callbacks, error] {
            if (callbacks.onFailed) {
                callbacks.onFailed(error);
            }
        };
    };
    // Shown, destroyed and orphaned ads are all refused with the code `AlreadyShown`; only the
    // text tells them apart, and "already shown" wins for an ad that is both shown and destroyed.
    if (!CanShow()) {
        if (shared_) {
            Deliver(shared_, failed({AdError::Code::AlreadyShown,
                                     shown_ ? "the advertisement was already shown"
                                            : "the advertisement is no longer available"}));
        }
        return;
    }
    // Set before the outcome is known, so a show that fails uses the ad up too.
    shown_ = true;
    Shared::ShowScript script = Shared::ShowScript::Reward;
    // One scripted outcome is used per accepted show, across all ads of the service; a refused
    // show takes none. With only `FailToShow` scripted, the first show fails and the second goes
    // to the presenter.
    if (!shared_->showScript.empty()) {
        script = shared_->showScript.front();
        shared_->showScript.pop_front();
    }
    auto closed = [callbacks] {
        if (callbacks.onClosed) {
            callbacks.onClosed();
        }
    };
    switch (script) {
        // Scripted failures and early closes are answered here without involving the presenter.
        case Shared::ShowScript::FailToShow:
            Deliver(shared_, failed({AdError::Code::Internal, "the advertisement failed to show"}));
            return;
        case Shared::ShowScript::CloseBeforeReward:
            Deliver(shared_, closed);
            return;
        case Shared::ShowScript::Reward:
            break;
    }
    AdPresenter::AdPresentation presentation{unitId_, adapterClassName_, shared_->adSeconds};
    // The presenter's callback gets a weak reference as well, so an ad still on screen does not
    // prolong the state's life.
    std::weak_ptr<Shared> weak = shared_;
    shared_->presenter->PresentAd(
        presentation, [weak, callbacks, closed, failed](AdPresenter::Outcome outcome) {
            auto shared = weak.lock();
            if (!shared) {
                return;
            }
            switch (outcome) {
                // The reward is posted ahead of the close. Each post makes its own `alive` check,
                // so if `onReward` destroys the service, the close behind it is dropped.
                case AdPresenter::Outcome::Watched:
                    Deliver(shared, [callbacks] {
                        if (callbacks.onReward) {
                            callbacks.onReward(Reward{});
                        }
                    });
                    Deliver(shared, closed);
                    break;
                case AdPresenter::Outcome::ClosedEarly:
                    Deliver(shared, closed);
                    break;
                case AdPresenter::Outcome::Failed:
                    Deliver(shared, failed({AdError::Code::Internal,
                                            "the advertisement could not be presented"}));
                    break;
            }
        });
}

}  // namespace Engine
