// DesignAnalytics: stand-in for the first analytics service (typed design, progression,
// resource, error and ad events).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/services/AnalyticsSink.h"

namespace Engine {

/// The first analytics service: typed events with the service's own enumerations. This
/// stand-in accepts the calls a mobile analytics SDK of this kind offers and records each event
/// in its sink (service name "design"). Events sent before `Initialize` are dropped with a
/// warning, as the real service would refuse them. Main thread only.
class DesignAnalytics {
public:
    enum class ProgressionStatus { Undefined, Start, Complete, Fail };
    enum class ResourceFlow { Undefined, Source, Sink };
    enum class ErrorSeverity { Undefined, Debug, Info, Warning, Error, Critical };
    enum class AdAction { Undefined, Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
    enum class AdType {
        Undefined,
        Video,
        RewardedVideo,
        Playable,
        Interstitial,
        OfferWall,
        Banner,
        AppOpen
    };

    /// Records into sink, which must outlive the service.
    explicit DesignAnalytics(AnalyticsSink& sink) : sink_(sink) {}

    /// Starts the service; events are accepted from now on.
    void Initialize();
    /// Whether `Initialize` ran.
    bool IsInitialized() const { return initialized_; }

    /// A design event by id, with an optional value.
    void DesignEvent(std::string_view eventId, std::optional<float> value = std::nullopt);
    /// A progression event: status, first level, optional second level and score.
    void ProgressionEvent(ProgressionStatus status, std::string_view progression1,
                          std::optional<std::string_view> progression2 = std::nullopt,
                          std::optional<int> score = std::nullopt);
    /// A resource event: flow, currency, amount, item type and item id.
    void ResourceEvent(ResourceFlow flow, std::string_view currency, float amount,
                       std::string_view itemType, std::string_view itemId);
    /// An error event.
    void ErrorEvent(ErrorSeverity severity, std::string_view message);
    /// An advertisement event.
    void AdEvent(AdAction action, AdType type, std::string_view network,
                 std::string_view placement);

    /// The enumerations' names as the service writes them.
    static std::string_view Name(ProgressionStatus status);
    static std::string_view Name(ResourceFlow flow);
    static std::string_view Name(ErrorSeverity severity);
    static std::string_view Name(AdAction action);
    static std::string_view Name(AdType type);

private:
    bool Accepting(std::string_view kind);

    AnalyticsSink& sink_;
    bool initialized_ = false;
};

}  // namespace Engine
