// LogManager: the once-per-run rule and the services' start-up.
#include "framework/analytics/LogManager.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "framework/analytics/LogDispatcher.h"
#include "framework/attributes/ResourceEventReporter.h"
#include "framework/save/QuarnItem.h"

namespace Quarn::Log {

using Internal::LogDispatcher;

namespace {

// The parameterless event that tells the second service its initialisation is over.
constexpr std::string_view kSecondServiceReadyEvent = "analytics_initialized";

// The items of a payload as [{"name": ..., "amount": ...}] with the amount's decimal text.
nlohmann::ordered_json ItemsJson(const LogManager::Items& items) {
    // Created as an array explicitly: a default JSON value is null, and an empty item list would
    // then be written as null instead of [].
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& item : items) {
        // Null entries are skipped, so the array can be shorter than the item list.
        if (item != nullptr) {
            const LogManager::LogItem entry(*item);
            // A braced list of pairs that each start with a string becomes a JSON object. The
            // amount goes in as text because a JSON number could lose digits of the Decimal.
            list.push_back({{"name", entry.name}, {"amount", entry.amount.ToString()}});
        }
    }
    return list;
}

}  // namespace

LogManager::LogItem::LogItem(std::string itemName, Framework::Decimal itemAmount)
    : name(std::move(itemName)), amount(itemAmount) {}

// Takes the name and amount into its own fields, so the entry no longer depends on the item.
LogManager::LogItem::LogItem(const Common::QuarnItem& item)
    : name(item.ItemName()), amount(item.ItemAmount()) {}

void LogManager::OnCreate() {
    // The base hook must run first: the test below relies on it having settled whether this
    // instance is a duplicate.
    GlobalSingleton::OnCreate();
    if (GetSceneObject().IsDestroyed()) {
        return;  // a duplicate, about to go
    }
    // Remembers that this instance installed the facade, so that destroying a duplicate does not
    // remove the one the live manager installed.
    facadeInstalled_ = true;
    // The lambda captures this, so it must not outlive the manager; OnDestroy replaces it with an
    // empty function.
    Framework::ResourceEventReporter::SetFacade(
        [this](ResourceFlow flow, std::string_view itemName, float itemAmount,
               std::string_view reason) { LogResourceEvent(flow, itemName, itemAmount, reason); });
}

void LogManager::OnDestroy() {
    if (facadeInstalled_) {
        Framework::ResourceEventReporter::SetFacade({});
    }
}

void LogManager::Init() {
    try {
        // The services come from the dispatcher, so Bind must run before Init. A later Bind clears
        // readiness, and Init is then needed again for the second service.
        const auto& services = LogDispatcher::Services();
        if (services.design != nullptr) {
            // One try block covers both services: if this call throws, the second service is not
            // checked and its flag stays down.
            services.design->Initialize();
        }
        if (Engine::EventAnalytics* second = services.events) {
            // The callback holds a copy of the raw pointer, so the service must stay alive until
            // the check has answered.
            second->CheckDependenciesAsync(
                [second](Engine::EventAnalytics::DependencyStatus status) {
                    // Runs on a worker thread: only the service and the atomic flag are touched.
                    if (status != Engine::EventAnalytics::DependencyStatus::Available) {
                        // The flag stays false, so the dispatcher goes on without the second
                        // service.
                        return;
                    }
                    // The order matters: collection is switched on first, then the ready event is
                    // sent, and only then does the flag let other events through. Raising the flag
                    // earlier would let main-thread events overtake the ready event.
                    second->SetCollectionEnabled(true);
                    // Sent directly to the service, because the dispatcher would still skip it
                    // while the flag is down.
                    second->LogEvent(kSecondServiceReadyEvent);
                    LogDispatcher::SetSecondServiceReady(true);
                });
        }
    } catch (const std::exception& error) {
        Engine::Log::Warning("Analytics initialisation failed: {}", error.what());
    } catch (...) {
        Engine::Log::Warning("Analytics initialisation failed");
    }
}

bool LogManager::IsSecondAnalyticsReady() const {
    return LogDispatcher::IsSecondServiceReady();
}

void LogManager::LogCustomEvent(CustomEventID eventType, std::string_view detail,
                                std::optional<float> value) {
    // Going through the text overload makes both forms share one set: an event sent by its
    // enumeration also blocks the same name sent as text.
    LogCustomEvent(std::string_view(ToString(eventType)), detail, value);
}

void LogManager::LogCustomEvent(std::string_view eventType, std::string_view detail,
                                std::optional<float> value) {
    // The name alone is the key. After "FirstGameOver" with value 3, a second call with value 5 is
    // dropped, as is one with another detail; what should be sent separately must differ in its
    // name.
    if (_sentOnceEvents.contains(eventType)) {
        return;
    }
    // Recorded before the dispatch, so a nested call with the same name is stopped. The name also
    // counts as sent when no service is bound.
    _sentOnceEvents.emplace(eventType);
    LogDispatcher::LogDesignEvent(eventType, detail, value);
}

bool LogManager::LogFirstTime(std::vector<std::string>& lifetimeLog, CustomEventID eventType,
                              std::optional<float> value) {
    const std::string name = ToString(eventType);
    // This list can span several app runs, while _sentOnceEvents covers only the current one; both
    // have to lack the name for an event to go out.
    if (std::find(lifetimeLog.begin(), lifetimeLog.end(), name) != lifetimeLog.end()) {
        return false;
    }
    LogCustomEvent(name, {}, value);
    // A name already sent in this run is not sent again, yet it passes this test, so a list that
    // lacks it, such as that of a fresh save, still gets its mark.
    if (!WasSent(name)) {
        return false;
    }
    // Added last, so an exception during sending leaves the list without the mark.
    lifetimeLog.emplace_back(name);
    return true;
}

void LogManager::LogCustomEvent(CustomEventID eventType, const nlohmann::ordered_json* detail,
                                std::optional<float> value) {
    // This overload neither reads nor fills _sentOnceEvents, so WasSent does not know its events.
    // The compact JSON text becomes the detail: a null pointer gives a name ending in ":null" at
    // the second service.
    const std::string text = detail != nullptr ? detail->dump() : std::string("null");
    LogDispatcher::LogDesignEvent(ToString(eventType), text, value);
}

void LogManager::LogProgressionEvent(ProgressionStatus status, std::string_view mode,
                                     std::optional<std::string_view> level,
                                     std::optional<int> score) {
    LogDispatcher::LogProgressionEvent(ToString(status), mode, level, score);
}

void LogManager::LogResourceEvent(ResourceFlow flowType, std::string_view itemName,
                                  float itemAmount, std::string_view reason) {
    // The resource overloads all end here. The item type is fixed as "exchange" and the reason
    // takes the place of the item id: a Sink of 5 "gold_bar" for "shop" reaches the design service
    // as currency "goldbar", amount 5, type "exchange", id "shop".
    LogDispatcher::LogResourceEvent(ToString(flowType), itemName, itemAmount, "exchange", reason);
}

void LogManager::LogResourceEvent(ResourceFlow flowType, std::string_view itemName,
                                  float itemAmount, ResourceReason reason) {
    // The explicit string_view selects the text overload; passing the enumeration on would call
    // this method again.
    LogResourceEvent(flowType, itemName, itemAmount, std::string_view(ToString(reason)));
}

void LogManager::LogResourceEvent(const Common::QuarnItem& spend, const Items& gains,
                                  std::string_view reason) {
    // The spending goes out even when the gains are empty or all null. The amount's sign is left
    // as it is; the direction lies in the flow alone.
    LogResourceEvent(ResourceFlow::Sink, spend, reason);
    LogResourceEvent(ResourceFlow::Source, gains, reason);
}

void LogManager::LogResourceEvent(const Common::QuarnItem& spend, const Items& gains,
                                  ResourceReason reason) {
    LogResourceEvent(spend, gains, std::string_view(ToString(reason)));
}

void LogManager::LogResourceEvent(const Common::QuarnItem& spend, const Common::QuarnItem& gain,
                                  std::string_view reason) {
    LogResourceEvent(ResourceFlow::Sink, spend, reason);
    LogResourceEvent(ResourceFlow::Source, gain, reason);
}

void LogManager::LogResourceEvent(const Common::QuarnItem& spend, const Common::QuarnItem& gain,
                                  ResourceReason reason) {
    LogResourceEvent(spend, gain, std::string_view(ToString(reason)));
}

void LogManager::LogResourceEvent(ResourceFlow flowType, const Items& items,
                                  std::string_view reason) {
    // An empty list sends nothing, and null entries are passed over.
    for (const auto& item : items) {
        if (item != nullptr) {
            LogResourceEvent(flowType, *item, reason);
        }
    }
}

void LogManager::LogResourceEvent(ResourceFlow flowType, const Items& items,
                                  ResourceReason reason) {
    LogResourceEvent(flowType, items, std::string_view(ToString(reason)));
}

void LogManager::LogResourceEvent(ResourceFlow flowType, const Common::QuarnItem& item,
                                  std::string_view reason) {
    // A float has 24 significant bits, so large amounts are rounded: 16777217 cannot be held
    // exactly. The reported figure is therefore not fit for exact accounting.
    LogResourceEvent(flowType, item.ItemName(), item.ItemAmount().ToFloat(), reason);
}

void LogManager::LogResourceEvent(ResourceFlow flowType, const Common::QuarnItem& item,
                                  ResourceReason reason) {
    LogResourceEvent(flowType, item, std::string_view(ToString(reason)));
}

void LogManager::LogError(std::string_view message, std::string_view severity) {
    // The dispatcher takes the severity first, the reverse of this method's order. Both are text,
    // so a mix-up would still compile.
    LogDispatcher::LogError(severity, message);
}

void LogManager::LogAdEvent(AdResult result, AdType adType, std::string_view sdk,
                            std::string_view placement) {
    // The names matter beyond display: the dispatcher compares the result's name with "Complete"
    // to decide whether attribution is told.
    LogDispatcher::LogAdEvent(ToString(result), ToString(adType), sdk, placement);
}

void LogManager::SendIdleIncomeLog(const Items& items, const Framework::DateTime& lastReceiveTime) {
    // The ordered JSON type keeps the keys in the order written here, where the plain type would
    // sort them.
    const nlohmann::ordered_json payload = {{"items", ItemsJson(items)},
                                            {"lastReceiveTime", lastReceiveTime.ToString()}};
    (void)payload;
}

void LogManager::SendFastPlayLog(const Items& items, int multiple, int bestRecord) {
    const nlohmann::ordered_json payload = {
        {"items", ItemsJson(items)}, {"multiple", multiple}, {"bestRecord", bestRecord}};
    (void)payload;
}

void LogManager::SendSweepChallengeLog(const Items& items, std::string_view modeName,
                                       int difficulty) {
    const nlohmann::ordered_json payload = {
        {"items", ItemsJson(items)}, {"mode", modeName}, {"difficulty", difficulty}};
    (void)payload;
}

void LogManager::SendGameOverLog(const Items& items, std::string_view modeName, int score) {
    const nlohmann::ordered_json payload = {
        {"items", ItemsJson(items)}, {"mode", modeName}, {"score", score}};
    (void)payload;
}

void LogManager::SendGoldEnhanceLog(std::string_view abilityKey, int nextLevel, float abilityUnit,
                                    const Framework::Decimal& price) {
    // The price is kept as decimal text, like the item amounts, while abilityUnit is a float and
    // goes in as a JSON number.
    const nlohmann::ordered_json payload = {{"ability", abilityKey},
                                            {"nextLevel", nextLevel},
                                            {"abilityUnit", abilityUnit},
                                            {"price", price.ToString()}};
    (void)payload;
}

void LogManager::SendTalentEnhanceLog(std::string_view talentID, int talentLv) {
    const nlohmann::ordered_json payload = {{"talentID", talentID}, {"talentLv", talentLv}};
    (void)payload;
}

void LogManager::SendFlagResetLog() {
    // An explicit empty object gives {}, where a default value would be null.
    const nlohmann::ordered_json payload = nlohmann::ordered_json::object();
    (void)payload;
}

void LogManager::SendFlagMaxLog(const Items& costs, std::string_view abilityName, int finalLevel) {
    const nlohmann::ordered_json payload = {
        {"costs", ItemsJson(costs)}, {"ability", abilityName}, {"finalLevel", finalLevel}};
    (void)payload;
}

void LogManager::SendFlagEnhanceLog(std::string_view costName, const Framework::Decimal& costAmount,
                                    std::string_view abilityName, int level) {
    const nlohmann::ordered_json payload = {{"costName", costName},
                                            {"costAmount", costAmount.ToString()},
                                            {"ability", abilityName},
                                            {"level", level}};
    (void)payload;
}

void LogManager::SendQuestTakeRewardLog(const Items& rewards, std::string_view questId) {
    const nlohmann::ordered_json payload = {{"rewards", ItemsJson(rewards)}, {"questId", questId}};
    (void)payload;
}

bool LogManager::WasSent(std::string_view eventName) const {
    // Looks the view up without building a string, which the set's std::less<> comparison allows.
    // Names sent in earlier runs are unknown here.
    return _sentOnceEvents.contains(eventName);
}

}  // namespace Quarn::Log
