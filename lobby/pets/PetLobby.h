// PetLobby: what the lobby's pet screens read: the save, the pet catalogue, localized patterns.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "framework/values/TextFormat.h"
#include "run/PetConfig.h"

namespace Quarn::Common {
class GameSave;
}

namespace Quarn::Lobby::PetLobby {

/// The player's save, or null before the login made one.
Common::GameSave* Save();
/// The pet catalogue, or null before the resources are loaded.
const Game::PetConfig* Config();
/// The pet's row, or null.
const Game::PetConfig::PetData* Pet(std::string_view petId);
/// A pattern (often a localized one) filled with the arguments; a malformed pattern is a
/// console error and is shown as it stands.
std::string Fill(std::string_view pattern, std::initializer_list<Framework::FormatArg> args);

}  // namespace Quarn::Lobby::PetLobby
