// ConsentInformation: the local stand-in for a consent SDK (consent status and form).
#include "engine/services/ConsentInformation.h"

#include <utility>

#include "engine/async/MainThreadQueue.h"
#include "engine/services/AdPresenter.h"

namespace Engine {

// Tracks a consent status that Update computes and an answered form turns into Obtained. Update
// has to come first, because the form request is refused while the status is Unknown. Results go
// through Deliver, which posts them to the queue instead of calling the caller directly. The
// alive_ flag is watched by both the posted work and the presenter's callback, so either may
// outlast this object without touching it.
ConsentInformation::ConsentInformation(MainThreadQueue& queue, AdPresenter& presenter)
    : queue_(queue), presenter_(&presenter) {}

ConsentInformation::~ConsentInformation() {
    *alive_ = false;
}

const char* ConsentInformation::Name(Status status) {
    switch (status) {
        case Status::Unknown:
            return "Unknown";
        case Status::NotRequired:
            return "NotRequired";
        case Status::Required:
            return "Required";
        case Status::Obtained:
            return "Obtained";
    }
    return "Unknown";
}

void ConsentInformation::Deliver(Callback done, std::optional<AdError> error) {
    std::weak_ptr<bool> alive = alive_;
    // The lambda captures the weak flag and not this; if the object is destroyed before the queue
    // drains, done is skipped.
    queue_.Post([alive, done = std::move(done), error = std::move(error)] {
        if (auto flag = alive.lock(); flag && *flag && done) {
            done(error);
        }
    });
}

void ConsentInformation::Update(const RequestParameters& parameters, Callback done) {
    if (updateError_) {
        AdError error{AdError::Code::Network, std::move(*updateError_)};
        updateError_.reset();
        Deliver(std::move(done), std::move(error));
        return;
    }
    const bool required = required_ || parameters.debugGeographyEea;
    // Obtained survives a repeated update while consent is still required. An update that finds it
    // not required overwrites Obtained, so a later required one asks again.
    if (!required) {
        status_ = Status::NotRequired;
    } else if (status_ != Status::Obtained) {
        status_ = Status::Required;
    }
    Deliver(std::move(done), std::nullopt);
}

void ConsentInformation::LoadAndShowConsentFormIfRequired(Callback done) {
    if (status_ == Status::Unknown) {
        Deliver(std::move(done),
                AdError{AdError::Code::NotReady, "update the consent information before the form"});
        return;
    }
    if (status_ != Status::Required) {
        Deliver(std::move(done), std::nullopt);
        return;
    }
    if (formShowing_) {
        Deliver(std::move(done),
                AdError{AdError::Code::AlreadyShown, "the consent form is already showing"});
        return;
    }
    // Set before calling the presenter, which may answer before it returns; setting it afterwards
    // would leave the form marked as showing.
    formShowing_ = true;
    std::weak_ptr<bool> alive = alive_;
    presenter_->PresentConsentForm([this, alive, done = std::move(done)](bool answered) mutable {
        if (auto flag = alive.lock(); !flag || !*flag) {
            return;
        }
        formShowing_ = false;
        if (answered) {
            status_ = Status::Obtained;
            Deliver(std::move(done), std::nullopt);
        } else {
            Deliver(std::move(done),
                    AdError{AdError::Code::Internal, "the consent form could not be shown"});
        }
    });
}

}  // namespace Engine
