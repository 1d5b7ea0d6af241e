// PetLobby: what the lobby's pet screens read: the save, the pet catalogue, localized patterns.
#include "lobby/pets/PetLobby.h"

#include <exception>

#include "engine/core/Log.h"
#include "framework/config/ResourcesManager.h"
#include "framework/keeper/GameSaveManager.h"

namespace Quarn::Lobby::PetLobby {

// Fetches the save and the pet catalogue from their managers on each call and caches nothing, so
// callers must check the pointer each time.
Common::GameSave* Save() {
    return Common::GameSaveManager::CurrentSave();
}

const Game::PetConfig* Config() {
    return Res::ResourcesManager::IsExist() ? Res::ResourcesManager::Instance()->PetConfig()
                                            : nullptr;
}

const Game::PetConfig::PetData* Pet(std::string_view petId) {
    const Game::PetConfig* config = Config();
    return config != nullptr ? config->GetPet(petId) : nullptr;
}

std::string Fill(std::string_view pattern, std::initializer_list<Framework::FormatArg> args) {
    // Caught here so that one malformed text costs a label its arguments and does not break off
    // the screen's refresh half-way.
    try {
        return Framework::TextFormat::Format(pattern, args);
    } catch (const std::exception& error) {
        Engine::Log::Error("The text \"{}\" cannot be filled: {}", pattern, error.what());
        return std::string(pattern);
    }
}

}  // namespace Quarn::Lobby::PetLobby
