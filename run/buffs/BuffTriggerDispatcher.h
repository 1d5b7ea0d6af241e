// BuffTriggerDispatcher: a map trigger that gives the hero fixed buffs on contact.
#pragma once

#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Component.h"

namespace Quarn::Game {

/// One buff of a trigger: the ability key and the value it adds (or multiplies by).
struct BuffTriggerData {
    std::string buffKey;
    float value = 0.0f;
};

/// On a trigger collider of the map. When the hero touches it, every entry of buffData is
/// applied to the hero's sheet for the rest of the run, in order, each announced as a buff
/// pickup with source "BuffTrigger"; the trigger's object is destroyed 1 s of game time after
/// the first touch. A hero that leaves it and touches it again within that second is given the
/// list again. Contacts of anything but the hero are ignored.
class BuffTriggerDispatcher : public Engine::Component {
public:
    std::vector<BuffTriggerData> buffData;

    void OnTriggerEnter(Engine::Collider& other) override;

    /// Whether the trigger has given its buffs (and its destruction is on its way).
    bool IsSpent() const { return spent_; }

    /// Game seconds between the contact and the trigger's destruction.
    static constexpr float kDestroyDelay = 1.0f;

private:
    bool spent_ = false;
    Engine::Task<void> destroyTask_;
};

}  // namespace Quarn::Game
