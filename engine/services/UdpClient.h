// UdpClient: one-datagram request/reply exchanges with a named host, awaited as tasks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/services/UdpExchangeResult.h"

namespace Engine {

class MainThreadQueue;
class WorkerPool;

/// Sends one datagram to host:port and waits for one reply, the way a time query works. Name
/// resolution and the socket run on a worker thread, so a slow resolver never blocks the frame;
/// the task finishes on the main thread through the main-thread queue.
///
/// The socket is connected to the resolved address, so only datagrams from that peer are taken
/// as the reply. The send and the receive each have their own time-out. Every failure is a
/// result, never an exception. Destroying the client ends exchanges under way (as Aborted) and
/// joins its thread; the queue must outlive the client. Main thread only.
class UdpClient {
public:
    /// Which addresses a host name may resolve to; the first one found is used.
    enum class Family { Any, IPv4, IPv6 };

    struct Options {
        double sendTimeoutSeconds = 2.0;
        double receiveTimeoutSeconds = 3.0;
        Family family = Family::Any;
        std::size_t maxReplyBytes = 2048;  ///< longer replies are cut to this size
    };

    /// A client whose results are handed back through queue.
    explicit UdpClient(MainThreadQueue& queue);
    ~UdpClient();
    UdpClient(const UdpClient&) = delete;
    UdpClient& operator=(const UdpClient&) = delete;

    /// Resolves host, sends request to host:port and waits for one reply.
    Task<UdpExchangeResult> Exchange(std::string host, std::uint16_t port,
                                     std::vector<std::uint8_t> request, Options options);
    /// The same with the default options.
    Task<UdpExchangeResult> Exchange(std::string host, std::uint16_t port,
                                     std::vector<std::uint8_t> request);

private:
    MainThreadQueue& queue_;
    std::unique_ptr<WorkerPool> workers_;
};

}  // namespace Engine
