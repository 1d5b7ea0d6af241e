// LogDispatcher: fans each analytics event out to the analytics and attribution services.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/AttributionTracker.h"
#include "engine/services/DesignAnalytics.h"
#include "engine/services/EventAnalytics.h"

namespace Quarn::Log::Internal {

/// The services the dispatcher reports to. Each may be null: a missing service is skipped.
struct AnalyticsServices {
    Engine::DesignAnalytics* design = nullptr;          // the first service, always sent to
    Engine::EventAnalytics* events = nullptr;           // the second, only once ready
    Engine::AttributionTracker* attribution = nullptr;  // milestones only
    std::function<std::string()> userId;                // the save's user id; empty when unset
};

/// Static fan-out below the analytics facade (LogManager): every event goes to the first
/// analytics service, to the second one only once it has reported itself ready, and to the
/// attribution service for three milestones (first lobby entry, first game over, a watched
/// advertisement). Enumerations arrive as their names and are parsed here into the first
/// service's own enumerations, ignoring case.
///
/// The services are the app's, bound once by the app when it creates them (and by tests); this
/// binding is the one place the analytics code learns them, because callers all over the game
/// log without holding any service. Main thread, except the readiness flag, which the second
/// service's dependency check sets from a worker thread.
class LogDispatcher {
public:
    /// Binds the services events go to (replacing any earlier binding) and clears readiness.
    static void Bind(const AnalyticsServices& services);
    /// The bound services.
    static const AnalyticsServices& Services();

    /// Marks the second service ready (or not); safe from any thread.
    static void SetSecondServiceReady(bool ready);
    /// Whether events also go to the second service.
    static bool IsSecondServiceReady();

    /// A custom event: id and value to the first service, the name (":" detail when one is
    /// given) with "value" to the second, registration and tutorial milestones to attribution.
    static void LogDesignEvent(std::string_view eventType, std::string_view detail,
                               std::optional<float> value);
    /// A run's progression; level and score are optional.
    static void LogProgressionEvent(std::string_view status, std::string_view mode,
                                    std::optional<std::string_view> level,
                                    std::optional<int> score);
    /// One resource flow ("Source"/"Sink"); the first service gets the name without "_".
    static void LogResourceEvent(std::string_view flowType, std::string_view resourceType,
                                 float amount, std::string_view itemType, std::string_view itemId);
    /// An error with a severity text.
    static void LogError(std::string_view severity, std::string_view message);
    /// An advertisement outcome; "Complete" also reaches attribution.
    static void LogAdEvent(std::string_view action, std::string_view adType, std::string_view sdk,
                           std::string_view placement);
    /// Forwards a named event with text parameters to the attribution service.
    static void SendAttributionEvent(std::string_view eventName,
                                     const std::map<std::string, std::string>& values);

    /// Text to the first service's enumerations, ignoring case, with their fallbacks
    /// (Start, Warning, Show and Interstitial respectively).
    static Engine::DesignAnalytics::ProgressionStatus ParseStatus(std::string_view text);
    static Engine::DesignAnalytics::ErrorSeverity ParseSeverity(std::string_view text);
    static Engine::DesignAnalytics::AdAction ParseAdAction(std::string_view text);
    static Engine::DesignAnalytics::AdType ParseAdType(std::string_view text);
    /// Text to the first service's resource flow, ignoring case; Undefined for anything else.
    static Engine::DesignAnalytics::ResourceFlow ParseFlow(std::string_view text);

private:
    static AnalyticsServices services_;
    static std::atomic<bool> secondReady_;
};

}  // namespace Quarn::Log::Internal
