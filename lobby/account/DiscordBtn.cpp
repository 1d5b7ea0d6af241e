// DiscordBtn: the community button, shown to players who have come far enough.
#include "lobby/account/DiscordBtn.h"

#include "framework/keeper/GameSaveManager.h"
#include "framework/online/S3ConfigManager.h"
#include "framework/save/GameSave.h"

namespace Quarn::Lobby {

// Removes the button's object unless the fetched config has a non-empty community address and the
// save's "Normal" best score reaches the limit. A missing config removes it, and a missing save
// counts as 0, so 39 removes it and 40 keeps it.
void DiscordBtn::OnStart() {
    const Network::MainConfig* config = Network::S3ConfigManager::Instance()->GetMainConfig();
    const bool hasPage =
        config != nullptr && config->discord_url() && !config->discord_url()->empty();
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    const int best = save != nullptr ? save->StageBestScore.GetValueOrDefault("Normal") : 0;
    if (!hasPage || best < kRequiredNormalScore) {
        GetSceneObject().Destroy();
    }
}

}  // namespace Quarn::Lobby
