// ResourceEventReporter: where logged attributes send each change of a resource.
#pragma once

#include <functional>
#include <string_view>

#include "framework/vocab/LogEnums.h"

namespace Quarn::Framework {

/// The one road from logged attributes to analytics: each `Add` or `Set` that changes a
/// resource reports (flow, field name, magnitude, reason) here. The analytics facade installs
/// itself as the destination while it exists (it lives in the app, above this layer); tests
/// substitute a recorder, which goes before the facade, so that the attributes can be checked
/// without the app's services. With neither, a change is not reported. Main thread.
class ResourceEventReporter {
public:
    using Sink = std::function<void(Log::ResourceFlow flow, std::string_view itemName,
                                    float itemAmount, std::string_view reason)>;

    /// Reports one resource flow.
    static void Report(Log::ResourceFlow flow, std::string_view itemName, float itemAmount,
                       std::string_view reason);
    /// Replaces the substitute destination and returns the previous one; empty restores the
    /// facade.
    static Sink SetSink(Sink sink);
    /// Sets the facade's destination (empty when the facade goes away).
    static void SetFacade(Sink facade);
};

}  // namespace Quarn::Framework
