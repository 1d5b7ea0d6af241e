// LobbyScreenParts: the lobby scene's small live parts (top bar, lobby rules).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Text;
}

namespace Quarn::Content {

/// The player's name, currencies and stamina; re-reads them each frame (cheap: it writes a
/// label only when its text changed) and lets regained stamina in once a second.
class LobbyTopBar : public Engine::Component {
public:
    Engine::Ref<Engine::Text> playerName;
    Engine::Ref<Engine::Text> currencies;

    void OnUpdate() override;

private:
    float sinceStaminaCheck_ = 1.0f;
};

/// The lobby's own progress rules at entry: the gold upgrades open on the first visit, the
/// challenges once the first chapter was passed.
class LobbyRules : public Engine::Component {
public:
    void OnStart() override;
};

}  // namespace Quarn::Content
