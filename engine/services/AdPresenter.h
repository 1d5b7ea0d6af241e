// AdPresenter: what puts an advertisement or a consent form in front of the player.
#pragma once

#include <functional>
#include <string>

namespace Engine {

/// Shows the full-screen parts of the advertisement stand-in. The ad service decides what is
/// shown and what the outcome means; a presenter only puts it on screen and reports how it ended.
/// `HeadlessAdPresenter` ends everything at once; `CountdownAdPresenter` keeps a full-screen ad
/// up for a few seconds with a countdown, for a window view to draw. A presenter must call done
/// exactly once, on the main thread.
class AdPresenter {
public:
    /// How a presentation ended.
    enum class Outcome {
        Watched,      ///< shown to its end (the reward is earned)
        ClosedEarly,  ///< the player closed it before the end
        Failed,       ///< it could not be shown
    };

    /// What to show.
    struct AdPresentation {
        std::string unitId;
        std::string network;  ///< the network label of the serving adapter
        float durationSeconds = 5.0f;
    };

    virtual ~AdPresenter() = default;
    /// Shows an advertisement; done gets the outcome.
    virtual void PresentAd(const AdPresentation& ad, std::function<void(Outcome)> done) = 0;
    /// Shows the consent form; done gets whether the player answered it (true) or it could not
    /// be shown (false).
    virtual void PresentConsentForm(std::function<void(bool answered)> done) = 0;
};

}  // namespace Engine
