// NetworkClients: the game's one HTTP client and one UDP client, living with the world.
#include "framework/online/NetworkClients.h"

#include "engine/services/HttpClient.h"
#include "engine/services/UdpClient.h"

namespace Quarn::Network {

NetworkClients::NetworkClients() = default;

NetworkClients::~NetworkClients() = default;

void NetworkClients::OnCreate() {
    GlobalSingleton::OnCreate();
    Engine::MainThreadQueue& queue = GetWorld().GetMainThreadQueue();
    m_http = std::make_unique<Engine::HttpClient>(queue);
    m_udp = std::make_unique<Engine::UdpClient>(queue);
}

Engine::HttpClient& NetworkClients::Http() {
    return *m_http;
}

Engine::UdpClient& NetworkClients::Udp() {
    return *m_udp;
}

}  // namespace Quarn::Network
