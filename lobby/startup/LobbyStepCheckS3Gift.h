// LobbyStepCheckS3Gift: hands out the remote gifts addressed to this player.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/online/GiftConfig.h"
#include "lobby/startup/LobbyStepBase.h"

namespace Quarn::Lobby {

/// Each gift of the remote gift list that the player has not had yet and that names them (or
/// every player) is granted, recorded under its id and written to storage at once, then shown
/// in a dialog; the next gift waits for that dialog to close. A recorded gift is never given
/// again, however often the lobby is entered or the app restarted.
class LobbyStepCheckS3Gift : public LobbyStepBase {
public:
    /// The two markers the gift file has used for "every player"; neither can be a user id.
    static constexpr std::string_view kAllPlayers = "av8d";
    static constexpr std::string_view kAllPlayersOld = "si3j";

    Engine::Task<void> Execute(Engine::CancellationToken token) override;
    const char* Name() const override { return "LobbyStepCheckS3Gift"; }

    /// Whether a gift's player list names the player (user id compared without its dashes).
    static bool IsForPlayer(const Network::Gift& gift, std::string userId);
};

}  // namespace Quarn::Lobby
