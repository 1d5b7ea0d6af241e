// NPCTrigger: what the run's non-player characters share: their title and one meeting.
#pragma once

#include <string>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Engine {
class Collider;
}

namespace Quarn::Game {

/// The trigger on a character's object. At start its title shows the localized titleStr
/// (an empty key keeps the authored text). When the hero runs into it, the meeting is
/// announced on the bus (the run interface opens the character's panel inside that send), the
/// object's collider goes off so the meeting happens once, and the object goes 3 s of game time
/// later. Contacts of anything but the hero are ignored.
class NPCTrigger : public Engine::Component {
public:
    /// The 3D text over the character (may be absent).
    Engine::Ref<Engine::Text> titleTMP;
    /// The localization key of the title.
    std::string titleStr;

    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    /// Whether the character has been met.
    bool IsSpent() const { return spent_; }

    /// Game seconds between the meeting and the character's going.
    static constexpr float kDestroyDelay = 3.0f;

protected:
    /// Sends the character's bus event.
    virtual void Announce() = 0;

private:
    bool spent_ = false;
    Engine::Task<void> destroyTask_;
};

/// A character whose panel reads its level (angel, devil, merchant).
class NPCLevelTrigger : public NPCTrigger {
public:
    /// The character's level, passed to its panel.
    int level = 0;
};

}  // namespace Quarn::Game
