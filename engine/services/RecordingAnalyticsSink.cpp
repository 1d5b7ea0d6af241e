// RecordingAnalyticsSink: keeps analytics events in memory, for tests.
#include "engine/services/RecordingAnalyticsSink.h"

namespace Engine {

// Collects events in one vector under a mutex, which readers also take while they copy, so a
// returned list is unaffected by later `Record` or `Clear` calls.
void RecordingAnalyticsSink::Record(const AnalyticsEvent& event) {
    std::lock_guard lock(mutex_);
    events_.push_back(event);
}

std::vector<AnalyticsEvent> RecordingAnalyticsSink::Events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<AnalyticsEvent> RecordingAnalyticsSink::EventsOf(std::string_view service) const {
    std::lock_guard lock(mutex_);
    std::vector<AnalyticsEvent> found;
    for (const auto& event : events_) {
        // With no match the result is an empty vector.
        if (event.service == service) {
            found.push_back(event);
        }
    }
    return found;
}

void RecordingAnalyticsSink::Clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
}

}  // namespace Engine
