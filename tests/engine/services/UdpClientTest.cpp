// Tests of UdpClient against real UDP peers on 127.0.0.1.
#include <gtest/gtest.h>

#include "LoopbackPeers.h"
#include "QueueDriver.h"
#include "engine/async/MainThreadQueue.h"
#include "engine/services/UdpClient.h"

namespace Engine {
namespace {

using Status = UdpExchangeResult::Status;
using Bytes = std::vector<std::uint8_t>;

// Bounds the send to 0.5 s and the wait for a reply to 0.3 s, so a silent peer costs the run a
// fraction of a second.
UdpClient::Options ShortWaits() {
    UdpClient::Options options;
    options.sendTimeoutSeconds = 0.5;
    options.receiveTimeoutSeconds = 0.3;
    return options;
}

TEST(UdpClientTest, AReplyComesBackFromTheNamedPeer) {
    // The reply depends on the request: its first byte is the request's plus one, so 0x1B must
    // come back as 0x1C, and the marker in byte 47 shows that the full length arrived.
    Testing::UdpPeer peer([](const Bytes& request) {
        Bytes reply(48, 0);
        reply[0] = request.empty() ? 0 : static_cast<std::uint8_t>(request[0] + 1);
        reply[47] = 0x7F;
        return reply;
    });
    MainThreadQueue queue;
    UdpClient client(queue);
    Bytes request(48, 0);
    request[0] = 0x1B;
    for (const char* host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        UdpClient::Options options = ShortWaits();
        options.family = UdpClient::Family::IPv4;
        auto task = client.Exchange(host, peer.Port(), request, options);
        const UdpExchangeResult& result = Testing::RunUntilDone(queue, task);
        ASSERT_TRUE(result.Ok()) << result.error;
        ASSERT_EQ(result.reply.size(), 48u);
        EXPECT_EQ(result.reply[0], 0x1C);
        EXPECT_EQ(result.reply[47], 0x7F);
        EXPECT_EQ(result.peer, "127.0.0.1");
    }
}

TEST(UdpClientTest, FailuresAreToldApartByStep) {
    Testing::UdpPeer silent([](const Bytes&) { return Bytes{}; });
    const std::uint16_t closedPort = Testing::ClosedPort(SOCK_DGRAM);
    struct Case {
        const char* name;
        std::string host;
        std::uint16_t port;
        Status status;
    };
    // A closed port differs from silence because the system can report the refused datagram at the
    // receive, before the wait runs out. Names under .invalid are reserved and do not resolve.
    const Case cases[] = {
        {"silent peer", "127.0.0.1", silent.Port(), Status::ReceiveTimeout},
        {"closed port", "127.0.0.1", closedPort, Status::ReceiveFailed},
        {"unknown name", "no-such-host.invalid", 123, Status::ResolveFailed},
        {"empty name", "", 123, Status::ResolveFailed},
    };
    MainThreadQueue queue;
    UdpClient client(queue);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto task = client.Exchange(test.host, test.port, Bytes(48, 0x1B), ShortWaits());
        const UdpExchangeResult& result = Testing::RunUntilDone(queue, task);
        EXPECT_EQ(result.status, test.status) << result.error;
        EXPECT_FALSE(result.Ok());
        EXPECT_TRUE(result.reply.empty());
        EXPECT_FALSE(result.error.empty());
    }
    // One case targets this peer, so a count of 1 shows that the timed-out request did arrive and
    // was not sent again.
    EXPECT_EQ(silent.Received(), 1);
}

TEST(UdpClientTest, DestroyingTheClientEndsAWaitingExchange) {
    Testing::UdpPeer silent([](const Bytes&) { return Bytes{}; });
    MainThreadQueue queue;
    // Declared outside the block so that the task outlives the client and its result can still be
    // read.
    Task<UdpExchangeResult> task;
    {
        UdpClient client(queue);
        UdpClient::Options options;
        // Far longer than the client lives, so the status must come from the destruction and not
        // from a timeout.
        options.receiveTimeoutSeconds = 30;
        task = client.Exchange("127.0.0.1", silent.Port(), Bytes(48, 0), options);
    }
    EXPECT_EQ(Testing::RunUntilDone(queue, task).status, Status::Aborted);
}

}  // namespace
}  // namespace Engine
