// TempBuffTriggerDispatcher: a map trigger that gives the hero timed buffs on contact.
#pragma once

#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Component.h"

namespace Quarn::Game {

/// One timed buff of a trigger: the ability key, its value and its seconds.
struct TempBuffTriggerData {
    std::string key;
    float value = 0.0f;
    float existTime = 0.0f;
};

/// On a trigger collider of the map. When the hero touches it, every entry of buffData becomes
/// a timed buff of the source "TempBuffTrigger", in order; the trigger's object is destroyed
/// 1 s of game time later, and touches in that second change nothing. Contacts of anything but
/// the hero are ignored.
class TempBuffTriggerDispatcher : public Engine::Component {
public:
    /// The source of the buffs it gives.
    static constexpr const char* kSource = "TempBuffTrigger";
    /// Game seconds between the contact and the trigger's destruction.
    static constexpr float kDestroyDelay = 1.0f;

    std::vector<TempBuffTriggerData> buffData;

    void OnTriggerEnter(Engine::Collider& other) override;

    /// Whether the trigger has given its buffs.
    bool IsSpent() const { return spent_; }

private:
    bool spent_ = false;
    Engine::Task<void> destroyTask_;
};

}  // namespace Quarn::Game
