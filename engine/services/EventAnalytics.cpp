// EventAnalytics: stand-in for the second analytics service (named events with parameters and
// a dependency check that answers from a worker thread).
#include "engine/services/EventAnalytics.h"

#include "engine/core/Log.h"

namespace Engine {

EventAnalytics::EventAnalytics(AnalyticsSink& sink, DependencyStatus status)
    : sink_(sink), status_(status) {}

EventAnalytics::~EventAnalytics() {
    WaitForDependencyCheck();
}

void EventAnalytics::CheckDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    std::lock_guard lock(mutex_);
    if (worker_.joinable()) {
        // A second check while one is under way would race the first continuation; the SDK
        // answers both, so wait for the first one before starting the next.
        worker_.join();
    }
    worker_ = std::thread([this, continuation = std::move(continuation)] {
        if (continuation) {
            try {
                continuation(status_);
            } catch (const std::exception& exception) {
                Log::Error("Analytics: the dependency check's continuation failed: {}",
                           exception.what());
            } catch (...) {
                Log::Error("Analytics: the dependency check's continuation failed");
            }
        }
    });
}

void EventAnalytics::WaitForDependencyCheck() {
    std::lock_guard lock(mutex_);
    if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) {
        worker_.join();
    }
}

void EventAnalytics::SetCollectionEnabled(bool enabled) {
    collectionEnabled_.store(enabled);
}

void EventAnalytics::LogEvent(std::string_view name, const Parameters& parameters) {
    if (!collectionEnabled_.load()) {
        return;
    }
    sink_.Record({"events", std::string(name), parameters});
}

}  // namespace Engine
