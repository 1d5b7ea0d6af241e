// LogManager: the analytics facade every subsystem calls.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/singletons/GlobalSingleton.h"
#include "framework/values/DateTime.h"
#include "framework/values/Decimal.h"
#include "framework/vocab/LogEnums.h"

namespace Quarn::Common {
class QuarnItem;
}

namespace Quarn::Log {

/// The one entry point of analytics: custom events (by CustomEventID or a composite name,
/// each sent at most once per app run), run progression, resource flows of currencies and
/// counted resources, errors and advertisement outcomes. Enumerations are turned into their
/// names here and everything is handed to the dispatcher below, which knows the services.
/// A global manager, created on first use and kept for the life of the app. Main thread.
class LogManager : public Framework::GlobalSingleton<LogManager> {
public:
    using Items = std::vector<std::shared_ptr<Common::QuarnItem>>;

    /// An item as the payload builders list it: a name and an amount.
    struct LogItem {
        std::string name;
        Framework::Decimal amount;

        LogItem(std::string itemName, Framework::Decimal itemAmount);
        /// The item's name and amount.
        explicit LogItem(const Common::QuarnItem& item);
    };

    /// The base hook; the registered instance then receives the logged attributes' changes.
    void OnCreate() override;
    void OnDestroy() override;

    /// Initialises both analytics services; the second reports readiness from a worker thread.
    /// Failures are swallowed: logging goes on with what is available.
    void Init();
    /// Whether events also reach the second analytics service.
    bool IsSecondAnalyticsReady() const;

    /// A custom event named by the enumeration, once per app run.
    void LogCustomEvent(CustomEventID eventType, std::string_view detail = {},
                        std::optional<float> value = std::nullopt);
    /// A custom event by name, once per app run per name.
    void LogCustomEvent(std::string_view eventType, std::string_view detail,
                        std::optional<float> value = std::nullopt);
    /// A custom event with a JSON detail ("null" when none), sent every time.
    void LogCustomEvent(CustomEventID eventType, const nlohmann::ordered_json* detail,
                        std::optional<float> value = std::nullopt);
    /// A first-time event of the player's lifetime: logged when lifetimeLog lacks its name, and
    /// the name added to lifetimeLog only once the event has gone out, so that no save holds a
    /// mark without its event. Whether the mark was added now.
    bool LogFirstTime(std::vector<std::string>& lifetimeLog, CustomEventID eventType,
                      std::optional<float> value = std::nullopt);
    /// A run's progression; level and score are optional.
    void LogProgressionEvent(ProgressionStatus status, std::string_view mode,
                             std::optional<std::string_view> level,
                             std::optional<int> score = std::nullopt);
    /// One resource flow of an item with a reason text.
    void LogResourceEvent(ResourceFlow flowType, std::string_view itemName, float itemAmount,
                          std::string_view reason);
    /// One resource flow of an item with a reason sent by its name.
    void LogResourceEvent(ResourceFlow flowType, std::string_view itemName, float itemAmount,
                          ResourceReason reason);
    /// A spending followed by gains, in list order (Sink, then each Source).
    void LogResourceEvent(const Common::QuarnItem& spend, const Items& gains,
                          std::string_view reason);
    void LogResourceEvent(const Common::QuarnItem& spend, const Items& gains,
                          ResourceReason reason);
    /// A spending followed by one gain.
    void LogResourceEvent(const Common::QuarnItem& spend, const Common::QuarnItem& gain,
                          std::string_view reason);
    void LogResourceEvent(const Common::QuarnItem& spend, const Common::QuarnItem& gain,
                          ResourceReason reason);
    /// Each item with the same flow, in list order.
    void LogResourceEvent(ResourceFlow flowType, const Items& items, std::string_view reason);
    void LogResourceEvent(ResourceFlow flowType, const Items& items, ResourceReason reason);
    /// One item (its name and its amount as a float).
    void LogResourceEvent(ResourceFlow flowType, const Common::QuarnItem& item,
                          std::string_view reason);
    void LogResourceEvent(ResourceFlow flowType, const Common::QuarnItem& item,
                          ResourceReason reason);
    /// An error with a severity text.
    void LogError(std::string_view message, std::string_view severity);
    /// An advertisement outcome.
    void LogAdEvent(AdResult result, AdType adType, std::string_view sdk,
                    std::string_view placement);

    /// Payload builders of the lobby and run occasions their names say: each builds the JSON
    /// object of its arguments and drops it; nothing is sent, stored or returned.
    void SendIdleIncomeLog(const Items& items, const Framework::DateTime& lastReceiveTime);
    void SendFastPlayLog(const Items& items, int multiple, int bestRecord);
    void SendSweepChallengeLog(const Items& items, std::string_view modeName, int difficulty);
    void SendGameOverLog(const Items& items, std::string_view modeName, int score);
    void SendGoldEnhanceLog(std::string_view abilityKey, int nextLevel, float abilityUnit,
                            const Framework::Decimal& price);
    void SendTalentEnhanceLog(std::string_view talentID, int talentLv);
    void SendFlagResetLog();
    void SendFlagMaxLog(const Items& costs, std::string_view abilityName, int finalLevel);
    void SendFlagEnhanceLog(std::string_view costName, const Framework::Decimal& costAmount,
                            std::string_view abilityName, int level);
    void SendQuestTakeRewardLog(const Items& rewards, std::string_view questId);

    /// Whether a custom event of this name was already sent in this app run.
    bool WasSent(std::string_view eventName) const;

private:
    bool facadeInstalled_ = false;
    // Names of custom events already sent in this app run; never cleared, never stored.
    std::set<std::string, std::less<>> _sentOnceEvents;
};

}  // namespace Quarn::Log
