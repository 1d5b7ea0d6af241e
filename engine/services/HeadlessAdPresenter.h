// HeadlessAdPresenter: ends every advertisement and consent form at once, for headless runs.
#pragma once

#include "engine/services/AdPresenter.h"

namespace Engine {

/// A presenter without a screen: every advertisement counts as watched to its end and every
/// consent form as answered, at once. Counts what it was asked to show.
class HeadlessAdPresenter : public AdPresenter {
public:
    /// Reports Watched at once.
    void PresentAd(const AdPresentation& ad, std::function<void(Outcome)> done) override;
    /// Reports answered at once.
    void PresentConsentForm(std::function<void(bool answered)> done) override;

    /// Advertisements presented so far.
    int AdsPresented() const { return adsPresented_; }
    /// Consent forms presented so far.
    int FormsPresented() const { return formsPresented_; }

private:
    int adsPresented_ = 0;
    int formsPresented_ = 0;
};

}  // namespace Engine
