// FunctionSwitch: a remote switch that can take a lobby object out of the scene.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Quarn::Lobby {

/// Read once at start: the object is deactivated when the remote configuration switches its
/// name off (`switch_off`); the name "iap" also stays hidden until the player's best Normal
/// distance reaches `delay_enable_iap`. An empty name does nothing; a later change of the
/// score or the configuration does not bring the object back during the scene.
class FunctionSwitch : public Engine::Component {
public:
    std::string switchName;

    /// Whether the switch keeps its object (the check of start, usable on its own).
    bool IsOn() const;

    void OnStart() override;
};

}  // namespace Quarn::Lobby
