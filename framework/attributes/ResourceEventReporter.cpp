// ResourceEventReporter: where logged attributes send each change of a resource.
#include "framework/attributes/ResourceEventReporter.h"

#include <utility>

namespace Quarn::Framework {

namespace {

// Built on the first call, so a report made during another file's static initialisation still
// finds a valid, empty sink. Report reads the same object that SetSink swaps.
ResourceEventReporter::Sink& CurrentSink() {
    static ResourceEventReporter::Sink sink;
    return sink;
}

ResourceEventReporter::Sink& Facade() {
    static ResourceEventReporter::Sink facade;
    return facade;
}

}  // namespace

void ResourceEventReporter::Report(Log::ResourceFlow flow, std::string_view itemName,
                                   float itemAmount, std::string_view reason) {
    if (const Sink& sink = CurrentSink()) {
        sink(flow, itemName, itemAmount, reason);
        // Returning here keeps one change from reaching both destinations.
        return;
    }
    if (const Sink& facade = Facade()) {
        facade(flow, itemName, itemAmount, reason);
    }
}

ResourceEventReporter::Sink ResourceEventReporter::SetSink(Sink sink) {
    // The old sink is handed back so that a caller can put it back later.
    return std::exchange(CurrentSink(), std::move(sink));
}

void ResourceEventReporter::SetFacade(Sink facade) {
    Facade() = std::move(facade);
}

}  // namespace Quarn::Framework
