// LobbyScreenParts: the lobby scene's small live parts (lobby rules).
#pragma once

#include "engine/core/Component.h"

namespace Quarn::Content {

/// The lobby's own progress rules at entry: the gold upgrades open on the first visit, the
/// challenges once the first chapter was passed.
class LobbyRules : public Engine::Component {
public:
    void OnStart() override;
};

}  // namespace Quarn::Content
