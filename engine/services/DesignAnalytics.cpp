// DesignAnalytics: stand-in for the first analytics service (typed design, progression,
// resource, error and ad events).
#include "engine/services/DesignAnalytics.h"

#include <array>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// Turns typed calls into generic events for the sink, all under this one service name. The five
// event methods follow the same path: ask Accepting, build an AnalyticsEvent with named fields,
// then hand it to sink_.Record. Initialize must run before them, or the event is dropped with a
// warning. Enum arguments are written as text through the Name overloads, which look the value up
// in a fixed table.
constexpr std::string_view kService = "design";

// Uses the enum's numeric value as the index, so a table must list its names in the order of those
// values. Anything outside the table falls back to the first entry; a negative value becomes a
// huge index when cast and ends up there too.
template <std::size_t N, typename Enum>
std::string_view NameIn(const std::array<std::string_view, N>& names, Enum value) {
    const auto index = static_cast<std::size_t>(value);
    return index < N ? names[index] : names[0];
}

}  // namespace

void DesignAnalytics::Initialize() {
    initialized_ = true;
}

// The kind serves only the warning text; the answer depends on initialized_ alone.
bool DesignAnalytics::Accepting(std::string_view kind) {
    if (!initialized_) {
        Log::Warning(
            "Analytics: {} event sent before the design analytics service was "
            "initialised; dropped",
            kind);
    }
    return initialized_;
}

void DesignAnalytics::DesignEvent(std::string_view eventId, std::optional<float> value) {
    if (!Accepting("design")) {
        return;
    }
    AnalyticsEvent event{std::string(kService), "design", {{"event_id", std::string(eventId)}}};
    // Tests whether a value was given, not whether it is nonzero: a value of 0 is recorded, while
    // an absent one leaves the field out.
    if (value) {
        event.fields.emplace_back("value", static_cast<double>(*value));
    }
    sink_.Record(event);
}

void DesignAnalytics::ProgressionEvent(ProgressionStatus status, std::string_view progression1,
                                       std::optional<std::string_view> progression2,
                                       std::optional<int> score) {
    if (!Accepting("progression")) {
        return;
    }
    // The status and first progression are present in each of these events. The second progression
    // and the score follow only when given, so a reader of the events must accept two to four
    // fields.
    AnalyticsEvent event{
        std::string(kService),
        "progression",
        {{"status", std::string(Name(status))}, {"progression1", std::string(progression1)}}};
    if (progression2) {
        event.fields.emplace_back("progression2", std::string(*progression2));
    }
    if (score) {
        event.fields.emplace_back("score", static_cast<std::int64_t>(*score));
    }
    sink_.Record(event);
}

void DesignAnalytics::ResourceEvent(ResourceFlow flow, std::string_view currency, float amount,
                                    std::string_view itemType, std::string_view itemId) {
    if (!Accepting("resource")) {
        return;
    }
    // The direction is carried by the flow field; the amount is passed on as given, with no sign
    // or range check.
    sink_.Record({std::string(kService),
                  "resource",
                  {{"flow", std::string(Name(flow))},
                   {"currency", std::string(currency)},
                   {"amount", static_cast<double>(amount)},
                   {"item_type", std::string(itemType)},
                   {"item_id", std::string(itemId)}}});
}

void DesignAnalytics::ErrorEvent(ErrorSeverity severity, std::string_view message) {
    if (!Accepting("error")) {
        return;
    }
    sink_.Record({std::string(kService),
                  "error",
                  {{"severity", std::string(Name(severity))}, {"message", std::string(message)}}});
}

void DesignAnalytics::AdEvent(AdAction action, AdType type, std::string_view network,
                              std::string_view placement) {
    if (!Accepting("ad")) {
        return;
    }
    sink_.Record({std::string(kService),
                  "ad",
                  {{"action", std::string(Name(action))},
                   {"ad_type", std::string(Name(type))},
                   {"network", std::string(network)},
                   {"placement", std::string(placement)}}});
}

std::string_view DesignAnalytics::Name(ProgressionStatus status) {
    // With four names, value 2 gives "Complete", while value 4 is out of range and gives
    // "Undefined".
    static constexpr std::array<std::string_view, 4> names = {"Undefined", "Start", "Complete",
                                                              "Fail"};
    return NameIn(names, status);
}

std::string_view DesignAnalytics::Name(ResourceFlow flow) {
    static constexpr std::array<std::string_view, 3> names = {"Undefined", "Source", "Sink"};
    return NameIn(names, flow);
}

std::string_view DesignAnalytics::Name(ErrorSeverity severity) {
    static constexpr std::array<std::string_view, 6> names = {"Undefined", "Debug", "Info",
                                                              "Warning",   "Error", "Critical"};
    return NameIn(names, severity);
}

std::string_view DesignAnalytics::Name(AdAction action) {
    // A new enumerator needs its name at the matching position and a larger array size. Without
    // them a value of 7 would be recorded as "Undefined", with no error.
    static constexpr std::array<std::string_view, 7> names = {
        "Undefined", "Clicked", "Show", "FailedShow", "RewardReceived", "Request", "Loaded"};
    return NameIn(names, action);
}

std::string_view DesignAnalytics::Name(AdType type) {
    // The views point at string literals, so the returned name stays valid for the whole run and
    // callers may keep it without copying.
    static constexpr std::array<std::string_view, 8> names = {
        "Undefined",    "Video",     "RewardedVideo", "Playable",
        "Interstitial", "OfferWall", "Banner",        "AppOpen"};
    return NameIn(names, type);
}

}  // namespace Engine
