// LobbyScreenParts: the lobby scene's small live parts (lobby rules).
#pragma once

#include "engine/core/Component.h"

namespace Quarn::Content {

/// The lobby's own progress rules at entry: the challenges open once the first chapter was
/// passed (the start-up steps open the rest by the best distance).
class LobbyRules : public Engine::Component {
public:
    void OnStart() override;
};

}  // namespace Quarn::Content
