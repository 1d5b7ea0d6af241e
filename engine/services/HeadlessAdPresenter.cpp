// HeadlessAdPresenter: ends every advertisement and consent form at once, for headless runs.
#include "engine/services/HeadlessAdPresenter.h"

namespace Engine {

void HeadlessAdPresenter::PresentAd(const AdPresentation&, std::function<void(Outcome)> done) {
    ++adsPresented_;
    done(Outcome::Watched);
}

void HeadlessAdPresenter::PresentConsentForm(std::function<void(bool answered)> done) {
    ++formsPresented_;
    done(true);
}

}  // namespace Engine
