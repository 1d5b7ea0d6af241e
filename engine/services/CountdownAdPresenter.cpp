// CountdownAdPresenter: keeps a full-screen advertisement up for a few seconds, for a window.
#include "engine/services/CountdownAdPresenter.h"

#include <utility>

namespace Engine {

void CountdownAdPresenter::PresentAd(const AdPresentation& ad, std::function<void(Outcome)> done) {
    if (showing_) {
        // One screen, one advertisement: a second one cannot be shown over the first.
        done(Outcome::Failed);
        return;
    }
    showing_ = Showing{ad, ad.durationSeconds};
    done_ = std::move(done);
    if (ad.durationSeconds <= 0.0f) {
        Finish(Outcome::Watched);
    }
}

void CountdownAdPresenter::PresentConsentForm(std::function<void(bool answered)> done) {
    if (!viewAttached_) {
        done(true);
        return;
    }
    if (consentDone_) {
        done(false);
        return;
    }
    consentDone_ = std::move(done);
}

void CountdownAdPresenter::Update(float unscaledDeltaSeconds) {
    if (!showing_) {
        return;
    }
    showing_->secondsLeft -= unscaledDeltaSeconds;
    if (showing_->secondsLeft <= 0.0f) {
        showing_->secondsLeft = 0.0f;
        Finish(Outcome::Watched);
    }
}

void CountdownAdPresenter::CloseEarly() {
    if (showing_) {
        Finish(Outcome::ClosedEarly);
    }
}

void CountdownAdPresenter::AnswerConsentForm() {
    if (auto done = std::exchange(consentDone_, nullptr)) {
        done(true);
    }
}

void CountdownAdPresenter::Finish(Outcome outcome) {
    showing_.reset();
    if (auto done = std::exchange(done_, nullptr)) {
        done(outcome);
    }
}

}  // namespace Engine
