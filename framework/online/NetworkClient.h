// NetworkClient: the client record of the game server, holding the network user id.
#pragma once

#include <string>

namespace Engine {
class Preferences;
}

namespace Quarn::Network {

/// What the game-server client knows about itself: the server address and platform it was made
/// with, and the network user id. The id is the preference "UserID"; when that is absent, a new
/// random GUID (36 characters, lower case, from the secure random source) is made and stored
/// at once, so the device keeps one id from its first start on.
class NetworkClient {
public:
    /// Reads (or makes and stores) the user id in prefs; without a store the new id lives for
    /// this run only (with a console error).
    NetworkClient(std::string serverUrl, std::string platform, Engine::Preferences* prefs);

    /// The network user id.
    const std::string& UserID() const { return m_userID; }
    /// Replaces the user id (not written to the preferences).
    void SetUserID(std::string userID) { m_userID = std::move(userID); }
    const std::string& ServerUrl() const { return m_serverUrl; }
    const std::string& Platform() const { return m_platform; }

private:
    std::string m_serverUrl;
    std::string m_platform;
    std::string m_userID;
};

}  // namespace Quarn::Network
