// RewardedAds: the local stand-in for a rewarded-advertisement SDK with mediation.
#include "engine/services/RewardedAds.h"

#include <utility>

#include "engine/async/MainThreadQueue.h"
#include "engine/services/AdPresenter.h"

namespace Engine {

// Decides the outcome of each request from a script or the defaults, then posts the answer to the
// main-thread queue. `Load` takes its script from `loadScript_`, while `ScriptShow` fills a list
// in `shared_` that `RewardedAd::Show` reads. The ads co-own `shared_`, which is how they learn
// that the service is gone.
RewardedAds::RewardedAds(MainThreadQueue& queue, AdPresenter& presenter)
    : shared_(std::make_shared<detail::RewardedAdsShared>()) {
    shared_->queue = &queue;
    shared_->presenter = &presenter;
}

RewardedAds::~RewardedAds() {
    // Ads may keep this state after the service, so the flag, not the pointer's lifetime, tells
    // them to stop.
    shared_->alive = false;
    shared_->presenter = nullptr;
}

void RewardedAds::Initialize(std::function<void(const InitializationStatus&)> done) {
    std::weak_ptr<detail::RewardedAdsShared> weak = shared_;
    // `this` is captured raw, so the `alive` check has to come before `initialized_` is touched.
    shared_->queue->Post([this, weak, done = std::move(done)] {
        auto shared = weak.lock();
        if (!shared || !shared->alive) {
            return;
        }
        // Set only when the queue drains: a `Load` made right after `Initialize` still gets
        // `NotReady`.
        initialized_ = true;
        if (done) {
            done(InitializationStatus{true, "local advertisement stand-in ready"});
        }
    });
}

void RewardedAds::Load(std::string unitId, LoadCallback done) {
    ++loadsStarted_;
    std::optional<AdError> error;
    std::shared_ptr<RewardedAd> ad;
    ScriptedLoad script{LoadScript::Fill, defaultAdapter_};
    // The scripted entry is used up even if the load then fails for another reason, such as an
    // empty unit id.
    if (!loadScript_.empty()) {
        script = std::move(loadScript_.front());
        loadScript_.pop_front();
    }
    if (!initialized_) {
        error = AdError{AdError::Code::NotReady, "the advertisement SDK is not initialised"};
    } else if (unitId.empty()) {
        error = AdError{AdError::Code::InvalidRequest, "empty ad unit id"};
    } else if (script.outcome == LoadScript::NoFill) {
        error = AdError{AdError::Code::NoFill, "no fill"};
    } else if (script.outcome == LoadScript::Error) {
        error = AdError{AdError::Code::Network,
                        script.detail.empty() ? "the ad request failed" : script.detail};
    } else {
        // The result is settled now and only its delivery waits, so initialising in between does
        // not change it.
        ad = std::make_shared<RewardedAd>(shared_, std::move(unitId), script.detail);
    }
    std::weak_ptr<detail::RewardedAdsShared> weak = shared_;
    shared_->queue->Post([weak, done = std::move(done), ad, error] {
        auto shared = weak.lock();
        if (shared && shared->alive && done) {
            done(ad, error);
        }
    });
}

void RewardedAds::ScriptLoad(LoadScript outcome, std::string detail) {
    // Filled in at scripting time; a later `SetDefaultAdapterClassName` leaves this entry as it
    // is.
    if (outcome == LoadScript::Fill && detail.empty()) {
        detail = defaultAdapter_;
    }
    loadScript_.push_back({outcome, std::move(detail)});
}

void RewardedAds::ScriptShow(ShowScript outcome) {
    shared_->showScript.push_back(outcome);
}

}  // namespace Engine
