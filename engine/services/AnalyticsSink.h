// AnalyticsSink: where the analytics and attribution stand-ins put the events they receive.
#pragma once

#include "engine/services/AnalyticsEvent.h"

namespace Engine {

/// The destination of recorded analytics events. The stand-in services hand every event they
/// accept to their sink; a file sink keeps them as JSON lines in the player's data folder, a
/// recording sink keeps them in memory for tests. Sinks are called from the main thread and, for
/// the second analytics service's readiness continuation, from a worker thread, so an
/// implementation must be thread-safe.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    /// Records one event.
    virtual void Record(const AnalyticsEvent& event) = 0;
};

}  // namespace Engine
