// CountdownAdPresenter: keeps a full-screen advertisement up for a few seconds, for a window.
#pragma once

#include <functional>
#include <optional>

#include "engine/services/AdPresenter.h"

namespace Engine {

/// The windowed presenter's logic: while an advertisement is up it counts down its duration in
/// real time (driven by `Update`, so it runs while the game is paused) and then reports it
/// watched; `CloseEarly` ends it as closed before the reward, as a close button would. A view in
/// the UI layer draws `Current()` over everything (a full-screen panel with the network name and
/// the seconds left) and calls `Update` each frame with the unscaled delta. Consent forms are
/// answered when the view calls `AnswerConsentForm`, or at once when no view is attached.
class CountdownAdPresenter : public AdPresenter {
public:
    /// What a view shows while an advertisement is up.
    struct Showing {
        AdPresentation ad;
        float secondsLeft = 0.0f;
    };

    /// Starts the countdown of ad.
    void PresentAd(const AdPresentation& ad, std::function<void(Outcome)> done) override;
    /// Waits for `AnswerConsentForm` when a view is attached, else answers at once.
    void PresentConsentForm(std::function<void(bool answered)> done) override;

    /// Advances the countdown; ends the advertisement as watched when it reaches zero.
    void Update(float unscaledDeltaSeconds);
    /// Ends the advertisement being shown as closed before the reward.
    void CloseEarly();
    /// Answers the consent form being shown.
    void AnswerConsentForm();
    /// Declares that a view draws this presenter (consent forms then wait for an answer).
    void SetViewAttached(bool attached) { viewAttached_ = attached; }

    /// The advertisement being shown, if any.
    const std::optional<Showing>& Current() const { return showing_; }
    /// Whether a consent form waits for an answer.
    bool ConsentFormShowing() const { return static_cast<bool>(consentDone_); }

private:
    void Finish(Outcome outcome);

    std::optional<Showing> showing_;
    std::function<void(Outcome)> done_;
    std::function<void(bool)> consentDone_;
    bool viewAttached_ = false;
};

}  // namespace Engine
