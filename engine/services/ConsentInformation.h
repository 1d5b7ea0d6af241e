// ConsentInformation: the local stand-in for a consent SDK (consent status and form).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/AdError.h"

namespace Engine {

class AdPresenter;
class MainThreadQueue;

/// The consent SDK next to the advertisements: update the consent information, then show the
/// consent form when it is required, then read the status. Whether consent is required is the
/// stand-in's setting (or asked for by the debug geography of the request); the form goes through
/// the ad presenter. Answers arrive on the main thread at the next drain of the queue. Tests can
/// script an update error. Main thread only; the queue and presenter must outlive it.
class ConsentInformation {
public:
    enum class Status { Unknown, NotRequired, Required, Obtained };

    struct RequestParameters {
        bool tagForUnderAgeOfConsent = false;
        bool debugGeographyEea = false;  ///< act as if the device were where consent is required
        std::vector<std::string> testDeviceIds;
    };
    using Callback = std::function<void(std::optional<AdError> error)>;

    ConsentInformation(MainThreadQueue& queue, AdPresenter& presenter);
    ~ConsentInformation();
    ConsentInformation(const ConsentInformation&) = delete;
    ConsentInformation& operator=(const ConsentInformation&) = delete;

    /// Refreshes the consent status; done gets nothing or the error.
    void Update(const RequestParameters& parameters, Callback done);
    /// Shows the consent form when consent is required; done gets nothing or the error.
    void LoadAndShowConsentFormIfRequired(Callback done);
    /// The current status.
    Status ConsentStatus() const { return status_; }
    /// Whether a consent form can be shown.
    bool IsConsentFormAvailable() const {
        return status_ == Status::Required || status_ == Status::Obtained;
    }
    /// Whether advertisements may be requested under the current status.
    bool CanRequestAds() const {
        return status_ == Status::NotRequired || status_ == Status::Obtained;
    }
    /// Forgets the status (as after a reinstall).
    void Reset() { status_ = Status::Unknown; }

    /// Whether this device's region requires consent (false: not required unless debugged).
    void SetConsentRequired(bool required) { required_ = required; }
    /// Makes the next update fail with message.
    void ScriptUpdateError(std::string message) { updateError_ = std::move(message); }

    /// The names of the statuses, as logs and toasts show them.
    static const char* Name(Status status);

private:
    void Deliver(Callback done, std::optional<AdError> error);

    MainThreadQueue& queue_;
    AdPresenter* presenter_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    Status status_ = Status::Unknown;
    bool required_ = false;
    std::optional<std::string> updateError_;
    bool formShowing_ = false;
};

}  // namespace Engine
