// LoopbackPeers: small network peers on 127.0.0.1 for the HTTP and UDP tests.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Engine::Testing {

/// A socket bound to 127.0.0.1 on a free port; closed with the object.
class LoopbackSocket {
public:
    explicit LoopbackSocket(int type) {
        descriptor_ = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (descriptor_ < 0 ||
            bind(descriptor_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            throw std::runtime_error("cannot bind a loopback socket");
        }
        socklen_t length = sizeof(address);
        getsockname(descriptor_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~LoopbackSocket() { Close(); }
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;

    int Get() const { return descriptor_; }
    std::uint16_t Port() const { return port_; }
    void Close() {
        if (descriptor_ >= 0) {
            ::shutdown(descriptor_, SHUT_RDWR);
            ::close(descriptor_);
            descriptor_ = -1;
        }
    }

private:
    int descriptor_ = -1;
    std::uint16_t port_ = 0;
};

/// A free loopback port with nothing listening on it (bound, then closed).
inline std::uint16_t ClosedPort(int type) {
    LoopbackSocket socket(type);
    return socket.Port();
}

/// A UDP peer on 127.0.0.1 that answers each datagram with reply(request) on its own thread,
/// or stays silent when reply gives nothing.
class UdpPeer {
public:
    using Reply = std::function<std::vector<std::uint8_t>(const std::vector<std::uint8_t>&)>;

    explicit UdpPeer(Reply reply) : socket_(SOCK_DGRAM), reply_(std::move(reply)) {
        timeval wait{0, 50000};
        setsockopt(socket_.Get(), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
        thread_ = std::thread([this] { Run(); });
    }
    ~UdpPeer() {
        stop_ = true;
        thread_.join();
    }

    std::uint16_t Port() const { return socket_.Port(); }
    int Received() const { return received_.load(); }

private:
    void Run() {
        std::vector<std::uint8_t> buffer(2048);
        while (!stop_) {
            sockaddr_in from{};
            socklen_t length = sizeof(from);
            const ssize_t got = recvfrom(socket_.Get(), buffer.data(), buffer.size(), 0,
                                         reinterpret_cast<sockaddr*>(&from), &length);
            if (got < 0) {
                continue;
            }
            ++received_;
            const auto answer = reply_({buffer.begin(), buffer.begin() + got});
            if (!answer.empty()) {
                sendto(socket_.Get(), answer.data(), answer.size(), 0,
                       reinterpret_cast<sockaddr*>(&from), length);
            }
        }
    }

    LoopbackSocket socket_;
    Reply reply_;
    std::atomic<bool> stop_{false};
    std::atomic<int> received_{0};
    std::thread thread_;
};

/// A TCP peer on 127.0.0.1 that accepts connections, optionally sends fixed bytes, and closes,
/// like a broken server; or, with accept off, never answers at all, like a dead one.
class RawTcpPeer {
public:
    RawTcpPeer(std::vector<char> answer, bool accept) : socket_(SOCK_STREAM) {
        listen(socket_.Get(), 16);
        if (accept) {
            thread_ = std::thread([this, answer = std::move(answer)] {
                for (;;) {
                    const int client = ::accept(socket_.Get(), nullptr, nullptr);
                    if (client < 0) {
                        return;
                    }
                    char request[4096];
                    (void)::recv(client, request, sizeof(request), 0);
                    (void)::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
                    ::close(client);
                }
            });
        }
    }
    ~RawTcpPeer() {
        socket_.Close();
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    std::uint16_t Port() const { return socket_.Port(); }

private:
    LoopbackSocket socket_;
    std::thread thread_;
};

}  // namespace Engine::Testing
