// AttributionTracker: stand-in for the attribution service (install attribution and milestone
// events).
#include "engine/services/AttributionTracker.h"

#include <utility>

#include "engine/core/Log.h"

namespace Engine {

// Gates recording behind two flags: Initialize stores the configuration, Start checks it and turns
// tracking on, and SendEvent copies its map into an event for the sink only after that. Until a
// Start succeeds, an event is logged as dropped and does not reach the sink.
void AttributionTracker::Initialize(std::string devKey, std::string appId,
                                    AttributionListener* listener) {
    devKey_ = std::move(devKey);
    appId_ = std::move(appId);
    listener_ = listener;
    initialized_ = true;
}

void AttributionTracker::Start() {
    if (!initialized_ || devKey_.empty()) {
        Log::Error("Attribution: cannot start without a developer key; events are dropped");
        return;
    }
    started_ = true;
    sink_.Record({"attribution", "start", {{"app_id", appId_}}});
    // The listener is called inside Start, after started_ is set, so a SendEvent made from this
    // callback is accepted.
    if (listener_ != nullptr) {
        listener_->OnConversionDataSuccess({{"install_status", "organic"}});
    }
}

void AttributionTracker::SendEvent(std::string_view name,
                                   const std::map<std::string, std::string>& values) {
    if (!started_) {
        Log::Warning("Attribution: event {} sent before the service started; dropped", name);
        return;
    }
    AnalyticsEvent event{"attribution", std::string(name), {}};
    for (const auto& [key, value] : values) {
        event.fields.emplace_back(key, value);
    }
    sink_.Record(event);
}

}  // namespace Engine
