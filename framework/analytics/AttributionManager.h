// AttributionManager: starts the attribution service from the scene that holds it.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/services/AttributionTracker.h"

/// A plain scene component (not a singleton) that starts the attribution service when it
/// starts and receives the service's conversion callbacks, which the game does not use. It
/// keeps its object across scene loads. The developer key is a secret of the maker's account:
/// the scene sets it from the app's settings, and it is never logged.
class AttributionManager : public Engine::Component, public Engine::AttributionListener {
public:
    /// The attribution service's developer key (22 letters and digits).
    std::string devKey;

    /// Marks the object to survive scene loads.
    void OnCreate() override;
    /// Initialises the service with the key and this receiver, then starts it; any failure is
    /// dropped (attribution is then simply off).
    void OnStart() override;
};
