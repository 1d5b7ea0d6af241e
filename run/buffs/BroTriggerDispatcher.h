// BroTriggerDispatcher: a map trigger that calls the rival companion on each hero entry.
#pragma once

#include "engine/core/Component.h"

namespace Quarn::Game {

/// Stays in place: every entry of the hero makes one more companion. Contacts of anything but
/// the hero are ignored.
class BroTriggerDispatcher : public Engine::Component {
public:
    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Quarn::Game
