// ResourceEventReporter: where logged attributes send each change of a resource.
#include "framework/attributes/ResourceEventReporter.h"

#include <utility>

#include "app/analytics/LogManager.h"

namespace Quarn::Framework {

namespace {

ResourceEventReporter::Sink& CurrentSink() {
    static ResourceEventReporter::Sink sink;
    return sink;
}

}  // namespace

void ResourceEventReporter::Report(Log::ResourceFlow flow, std::string_view itemName,
                                   float itemAmount, std::string_view reason) {
    if (const Sink& sink = CurrentSink()) {
        sink(flow, itemName, itemAmount, reason);
        return;
    }
    Log::LogManager::Instance()->LogResourceEvent(flow, itemName, itemAmount, reason);
}

ResourceEventReporter::Sink ResourceEventReporter::SetSink(Sink sink) {
    return std::exchange(CurrentSink(), std::move(sink));
}

}  // namespace Quarn::Framework
