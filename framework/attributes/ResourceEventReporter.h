// ResourceEventReporter: where logged attributes send each change of a resource.
#pragma once

#include <functional>
#include <string_view>

#include "app/analytics/LogEnums.h"

namespace Quarn::Framework {

/// The one road from logged attributes to analytics: each `Add` or `Set` that changes a
/// resource reports (flow, field name, magnitude, reason) here, and by default that goes to the
/// analytics facade `LogManager` as one resource event. Tests substitute a recorder, so that
/// the attributes can be checked without the app's services. Main thread.
class ResourceEventReporter {
public:
    using Sink = std::function<void(Log::ResourceFlow flow, std::string_view itemName,
                                    float itemAmount, std::string_view reason)>;

    /// Reports one resource flow.
    static void Report(Log::ResourceFlow flow, std::string_view itemName, float itemAmount,
                       std::string_view reason);
    /// Replaces the destination and returns the previous one; empty restores the facade.
    static Sink SetSink(Sink sink);
};

}  // namespace Quarn::Framework
