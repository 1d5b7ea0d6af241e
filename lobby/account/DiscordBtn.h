// DiscordBtn: the community button, shown to players who have come far enough.
#pragma once

#include "engine/core/Component.h"

namespace Quarn::Lobby {

/// Destroys its object at start when no community page is configured, or when the best
/// distance of the first chapter is below 40. The button itself sends "OpenDiscord".
class DiscordBtn : public Engine::Component {
public:
    static constexpr int kRequiredNormalScore = 40;
    void OnStart() override;
};

}  // namespace Quarn::Lobby
