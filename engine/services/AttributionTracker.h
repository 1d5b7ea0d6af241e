// AttributionTracker: stand-in for the attribution service (install attribution and milestone
// events).
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/services/AnalyticsSink.h"

namespace Engine {

/// Receives the attribution service's conversion callbacks. Every hook has an empty default.
class AttributionListener {
public:
    virtual ~AttributionListener() = default;
    /// Install conversion data arrived.
    virtual void OnConversionDataSuccess(const std::map<std::string, std::string>& /*data*/) {}
    /// Install conversion data could not be fetched.
    virtual void OnConversionDataFail(std::string_view /*error*/) {}
    /// App-open attribution data arrived.
    virtual void OnAppOpenAttribution(const std::map<std::string, std::string>& /*data*/) {}
    /// App-open attribution failed.
    virtual void OnAppOpenAttributionFailure(std::string_view /*error*/) {}
};

/// The attribution service: initialised with the account's developer key, started, then sent
/// milestone events with text parameters, each recorded in the sink as service "attribution".
/// The developer key is a secret of the maker's account: it is kept, never logged nor written to
/// the event file. At `Start` the stand-in reports an organic install to the listener. Events
/// sent before `Start` are dropped with a warning. Main thread only.
class AttributionTracker {
public:
    /// Records into sink, which must outlive the tracker.
    explicit AttributionTracker(AnalyticsSink& sink) : sink_(sink) {}

    /// Sets the developer key, the app id (may be empty) and the listener (may be null; it must
    /// outlive the tracker otherwise).
    void Initialize(std::string devKey, std::string appId, AttributionListener* listener);
    /// Starts tracking; a missing developer key is refused with a console error.
    void Start();
    /// Whether `Start` succeeded.
    bool IsStarted() const { return started_; }
    /// Sends a milestone event with text parameters.
    void SendEvent(std::string_view name, const std::map<std::string, std::string>& values);

private:
    AnalyticsSink& sink_;
    std::string devKey_;
    std::string appId_;
    AttributionListener* listener_ = nullptr;
    bool initialized_ = false;
    bool started_ = false;
};

}  // namespace Engine
