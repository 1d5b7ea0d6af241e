// RecordingAnalyticsSink: keeps analytics events in memory, for tests.
#pragma once

#include <mutex>
#include <string_view>
#include <vector>

#include "engine/services/AnalyticsSink.h"

namespace Engine {

/// A sink that keeps every event in memory, in arrival order, so tests can check what the game
/// reported. Thread-safe; `Events` returns a copy.
class RecordingAnalyticsSink : public AnalyticsSink {
public:
    /// Keeps the event.
    void Record(const AnalyticsEvent& event) override;
    /// A copy of every event so far.
    std::vector<AnalyticsEvent> Events() const;
    /// The events of one service, in order.
    std::vector<AnalyticsEvent> EventsOf(std::string_view service) const;
    /// Forgets every event.
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<AnalyticsEvent> events_;
};

}  // namespace Engine
