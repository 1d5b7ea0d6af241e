// LogDispatcher: routing of each event kind to the services that take it.
#include "framework/analytics/LogDispatcher.h"

#include <array>
#include <cstdint>

#include "framework/values/NumberFormat.h"

namespace Quarn::Log::Internal {

using Design = Engine::DesignAnalytics;

// Holds the bound service pointers and turns a log call into at most three sends: to the design
// service, to the event service once its flag is up, and to attribution for a few chosen events.
// Each send checks its pointer first, so calls made before Bind do nothing. The event service gets
// the texts as they came, while the Parse functions turn them into the design service's
// enumerations. Only the flag is atomic; the pointers are plain, so Bind must not overlap with
// logging.
AnalyticsServices LogDispatcher::services_{};
// Starts false, and events logged while it is false are not queued: the second service simply
// misses them.
std::atomic<bool> LogDispatcher::secondReady_{false};

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The size test comes first because the loop uses one index for both texts and would otherwise
    // read past the shorter one.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds only A to Z, whatever the locale, so other bytes, such as those of accented
        // letters, must match exactly.
        const auto lower = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// The value of the enumeration whose service-side name equals text ignoring case.
template <typename E, std::size_t N>
std::optional<E> ParseName(std::string_view text, const std::array<E, N>& values) {
    // The first match wins. The spelling compared is the one Name returns, so a name changed there
    // stops matching and the caller's fallback takes over without any report.
    for (E value : values) {
        if (EqualsIgnoreCase(text, Design::Name(value))) {
            return value;
        }
    }
    return std::nullopt;
}

std::string UserId() {
    // Calling an empty std::function throws, so it is tested first. The id is fetched anew at each
    // send, which picks up a user id that changes during the run.
    const auto& source = LogDispatcher::Services().userId;
    return source ? source() : std::string();
}

Engine::EventAnalytics* ReadySecond() {
    // Null covers both "not ready" and "not bound", so callers need a single test.
    return LogDispatcher::IsSecondServiceReady() ? LogDispatcher::Services().events : nullptr;
}

}  // namespace

void LogDispatcher::Bind(const AnalyticsServices& services) {
    // Copies the pointers and the userId function, not the services: those must outlive their use
    // here, or be replaced by another Bind.
    services_ = services;
    // Readiness belongs to the former service; a newly bound one has to pass its own check before
    // it gets events.
    secondReady_.store(false);
}

const AnalyticsServices& LogDispatcher::Services() {
    return services_;
}

void LogDispatcher::SetSecondServiceReady(bool ready) {
    secondReady_.store(ready);
}

bool LogDispatcher::IsSecondServiceReady() {
    return secondReady_.load();
}

void LogDispatcher::LogDesignEvent(std::string_view eventType, std::string_view detail,
                                   std::optional<float> value) {
    // The detail is not passed on here; of the services, only the second one sees it, as part of
    // the name.
    if (services_.design != nullptr) {
        services_.design->DesignEvent(eventType, value);
    }
    if (auto* second = ReadySecond()) {
        std::string name(eventType);
        if (!detail.empty()) {
            // For example "Wave" with detail "12" becomes "Wave:12", and an empty detail leaves
            // plain "Wave" without a colon.
            name += ':';
            name += detail;
        }
        Engine::EventAnalytics::Parameters parameters;
        // Without a value the parameter list stays empty, which keeps "no value" distinct from a
        // value of 0.
        if (value) {
            parameters.emplace_back("value", static_cast<double>(*value));
        }
        second->LogEvent(name, parameters);
    }
    if (services_.attribution == nullptr) {
        return;
    }
    // Exact, case-sensitive comparison on the event type alone, unlike the Parse functions. These
    // texts must stay equal to the names callers send, or the milestone is lost silently.
    if (eventType == "FirstEnterLobby") {
        services_.attribution->SendEvent("af_complete_registration", {{"af_user_id", UserId()}});
    } else if (eventType == "FirstGameOver") {
        // A value of 3 goes out as the text of 3; without a value the level is reported as "1".
        services_.attribution->SendEvent(
            "af_tutorial_completion",
            {{"af_level", value ? Framework::NumberFormat::RoundTrip(*value) : std::string("1")},
             {"af_user_id", UserId()}});
    }
}

void LogDispatcher::LogProgressionEvent(std::string_view status, std::string_view mode,
                                        std::optional<std::string_view> level,
                                        std::optional<int> score) {
    if (services_.design != nullptr) {
        services_.design->ProgressionEvent(ParseStatus(status), mode, level, score);
    }
    if (auto* second = ReadySecond()) {
        // This service gets the same four parameters each time: a missing level becomes empty text
        // and a missing score becomes 0, so "no score" and "score 0" look alike here. The design
        // service receives the optionals themselves.
        second->LogEvent("progression", {{"status", std::string(status)},
                                         {"mode", std::string(mode)},
                                         {"level", std::string(level.value_or(std::string_view{}))},
                                         {"score", static_cast<std::int64_t>(score.value_or(0))}});
    }
}

void LogDispatcher::LogResourceEvent(std::string_view flowType, std::string_view resourceType,
                                     float amount, std::string_view itemType,
                                     std::string_view itemId) {
    if (services_.design != nullptr) {
        std::string currency;
        currency.reserve(resourceType.size());
        // "gold_bar" becomes "goldbar". Names that differ only in underscores therefore share one
        // currency in the design service, while the second service keeps them apart.
        for (char c : resourceType) {
            if (c != '_') {
                currency += c;
            }
        }
        services_.design->ResourceEvent(ParseFlow(flowType), currency, amount, itemType, itemId);
    }
    if (auto* second = ReadySecond()) {
        second->LogEvent("resource_event", {{"flow", std::string(flowType)},
                                            {"resource", std::string(resourceType)},
                                            {"amount", static_cast<double>(amount)},
                                            {"item_type", std::string(itemType)},
                                            {"item_id", std::string(itemId)}});
    }
}

void LogDispatcher::LogError(std::string_view severity, std::string_view message) {
    if (services_.design != nullptr) {
        // A severity that matches no name counts as Warning here, while the second service below
        // still gets the original text.
        services_.design->ErrorEvent(ParseSeverity(severity), message);
    }
    if (auto* second = ReadySecond()) {
        second->LogEvent("error_log",
                         {{"severity", std::string(severity)}, {"message", std::string(message)}});
    }
}

void LogDispatcher::LogAdEvent(std::string_view action, std::string_view adType,
                               std::string_view sdk, std::string_view placement) {
    if (services_.design != nullptr) {
        // Action and type are parsed separately, so one unknown text falls back without affecting
        // the other.
        services_.design->AdEvent(ParseAdAction(action), ParseAdType(adType), sdk, placement);
    }
    if (auto* second = ReadySecond()) {
        second->LogEvent("ad_event", {{"action", std::string(action)},
                                      {"ad_type", std::string(adType)},
                                      {"sdk", std::string(sdk)},
                                      {"placement", std::string(placement)}});
    }
    // Needs the exact spelling "Complete" and does not depend on the second service being ready.
    if (action == "Complete" && services_.attribution != nullptr) {
        services_.attribution->SendEvent("af_ad_watch", {{"af_ad_type", std::string(adType)},
                                                         {"af_ad_network", std::string(sdk)},
                                                         {"af_placement", std::string(placement)}});
    }
}

void LogDispatcher::SendAttributionEvent(std::string_view eventName,
                                         const std::map<std::string, std::string>& values) {
    if (services_.attribution != nullptr) {
        services_.attribution->SendEvent(eventName, values);
    }
}

Design::ProgressionStatus LogDispatcher::ParseStatus(std::string_view text) {
    using S = Design::ProgressionStatus;
    // Undefined is in the list, so its own name parses to Undefined; only text that matches
    // nothing becomes Start. The severity, action and type parsers follow the same pattern.
    return ParseName(text, std::array{S::Undefined, S::Start, S::Complete, S::Fail})
        .value_or(S::Start);
}

Design::ErrorSeverity LogDispatcher::ParseSeverity(std::string_view text) {
    using S = Design::ErrorSeverity;
    return ParseName(text,
                     std::array{S::Undefined, S::Debug, S::Info, S::Warning, S::Error, S::Critical})
        .value_or(S::Warning);
}

Design::AdAction LogDispatcher::ParseAdAction(std::string_view text) {
    using A = Design::AdAction;
    return ParseName(text, std::array{A::Undefined, A::Clicked, A::Show, A::FailedShow,
                                      A::RewardReceived, A::Request, A::Loaded})
        .value_or(A::Show);
}

Design::AdType LogDispatcher::ParseAdType(std::string_view text) {
    using T = Design::AdType;
    return ParseName(text, std::array{T::Undefined, T::Video, T::RewardedVideo, T::Playable,
                                      T::Interstitial, T::OfferWall, T::Banner, T::AppOpen})
        .value_or(T::Interstitial);
}

Design::ResourceFlow LogDispatcher::ParseFlow(std::string_view text) {
    using F = Design::ResourceFlow;
    // Undefined is left out of the list because it is the fallback, so its own name gives the same
    // result either way.
    return ParseName(text, std::array{F::Source, F::Sink}).value_or(F::Undefined);
}

}  // namespace Quarn::Log::Internal
