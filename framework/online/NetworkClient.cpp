// NetworkClient: the client record of the game server, holding the network user id.
#include "framework/online/NetworkClient.h"

#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/services/Preferences.h"

namespace Quarn::Network {

// Settles the user id once: an id already in the store wins, decided by the key being present and
// not by its content. Otherwise the fresh id is assigned before any attempt to save it, so a
// missing store or a failed save still leaves a usable id.
NetworkClient::NetworkClient(std::string serverUrl, std::string platform,
                             Engine::Preferences* prefs)
    : m_serverUrl(std::move(serverUrl)), m_platform(std::move(platform)) {
    if (prefs != nullptr && prefs->HasKey("UserID")) {
        m_userID = prefs->GetString("UserID");
        return;
    }
    m_userID = Engine::Guid::NewGuid().ToString();
    if (prefs == nullptr) {
        Engine::Log::Error("No preferences store: the new user id is kept for this run only");
        return;
    }
    prefs->SetString("UserID", m_userID);
    if (!prefs->Save()) {
        Engine::Log::Error("The new user id could not be stored; it is kept for this run only");
    }
}

}  // namespace Quarn::Network
