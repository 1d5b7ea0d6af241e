// NetworkClients: the game's one HTTP client and one UDP client, living with the world.
#pragma once

#include <memory>

#include "framework/singletons/GlobalSingleton.h"

namespace Engine {
class HttpClient;
class UdpClient;
}  // namespace Engine

namespace Quarn::Network {

/// Holds the HTTP and UDP clients that the online services share (the server clock, the remote
/// configuration, the game-server client). A global manager, created on first use in the running
/// world and destroyed with it, so the clients' worker threads stop before the world's
/// main-thread queue, through which they hand their results back, goes away.
class NetworkClients : public Framework::GlobalSingleton<NetworkClients> {
public:
    NetworkClients();
    ~NetworkClients() override;

    /// The HTTP client (created with the component).
    Engine::HttpClient& Http();
    /// The UDP client (created with the component).
    Engine::UdpClient& Udp();

    void OnCreate() override;

private:
    std::unique_ptr<Engine::HttpClient> m_http;
    std::unique_ptr<Engine::UdpClient> m_udp;
};

}  // namespace Quarn::Network
