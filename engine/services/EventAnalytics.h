// EventAnalytics: stand-in for the second analytics service (named events with parameters and
// a dependency check that answers from a worker thread).
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/services/AnalyticsSink.h"

namespace Engine {

/// The second analytics service: events by name with typed parameters, recorded in the sink as
/// service "events". Like the SDK it stands in for, it must first check its dependencies; that
/// check answers on a worker thread, and only then may the caller enable collection. Events are
/// recorded only while collection is enabled.
///
/// Thread-safe: the readiness continuation typically enables collection and logs an event from
/// the worker thread while the main thread keeps logging. The destructor joins the worker, so a
/// continuation never runs after the service is gone.
class EventAnalytics {
public:
    enum class DependencyStatus {
        Available,
        UnavailableDisabled,
        UnavailableMissing,
        UnavailableOther
    };
    using Parameters = std::vector<std::pair<std::string, AnalyticsValue>>;

    /// Records into sink (which must outlive the service); the dependency check will report
    /// status (tests pass an unavailable status to exercise the not-ready road).
    explicit EventAnalytics(AnalyticsSink& sink,
                            DependencyStatus status = DependencyStatus::Available);
    ~EventAnalytics();
    EventAnalytics(const EventAnalytics&) = delete;
    EventAnalytics& operator=(const EventAnalytics&) = delete;

    /// Starts the dependency check; continuation runs once on a worker thread with the status.
    void CheckDependenciesAsync(std::function<void(DependencyStatus)> continuation);
    /// Turns recording of events on or off (off at start).
    void SetCollectionEnabled(bool enabled);
    /// Whether events are recorded.
    bool CollectionEnabled() const { return collectionEnabled_.load(); }
    /// Records an event by name with parameters (dropped while collection is off).
    void LogEvent(std::string_view name, const Parameters& parameters = {});
    /// Waits until a started dependency check has run its continuation (for orderly shutdown).
    void WaitForDependencyCheck();

private:
    AnalyticsSink& sink_;
    DependencyStatus status_;
    std::atomic<bool> collectionEnabled_{false};
    std::mutex mutex_;
    std::thread worker_;
};

}  // namespace Engine
