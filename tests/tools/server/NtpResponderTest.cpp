// Tests of the NTP responder over a real UDP socket: the reply's form and timestamps, and the
// fault modes that drive the game's fallbacks.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <thread>

#include "tests/tools/server/ServerFixture.h"
#include "tools/server/NtpResponder.h"

namespace Quarn::Tools::Testing {
namespace {

std::uint32_t BigEndian32(const std::string& packet, std::size_t offset) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(packet[offset])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(packet[offset + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(packet[offset + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(packet[offset + 3]));
}

// The game's query: 0x1B (version 3, client) and 47 zero bytes, with a transmit stamp marker.
std::string ClientQuery(std::uint8_t marker, std::uint8_t first = 0x1B) {
    std::string query(48, '\0');
    query[0] = static_cast<char>(first);
    query[47] = static_cast<char>(marker);
    return query;
}

/// A connected UDP client socket to the responder.
class NtpClient {
public:
    explicit NtpClient(int port) {
        socket_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    }
    ~NtpClient() { ::close(socket_); }
    void Send(const std::string& datagram) { ::send(socket_, datagram.data(), datagram.size(), 0); }
    // The next datagram; a generous limit only guards against a hang, it is not a timing check.
    std::string Receive() {
        pollfd poller{socket_, POLLIN, 0};
        if (::poll(&poller, 1, 5000) <= 0) {
            return {};
        }
        std::array<char, 512> buffer{};
        const auto length = ::recv(socket_, buffer.data(), buffer.size(), 0);
        return length > 0 ? std::string(buffer.data(), static_cast<std::size_t>(length)) : "";
    }

private:
    int socket_ = -1;
};

class NtpResponderTest : public ServerFixture {};

TEST_F(NtpResponderTest, AnswersTheGamesQueryWithA48ByteServerReply) {
    Server().Clock().Freeze(std::chrono::sys_days{std::chrono::year{2024} / 1 / 1} + 500ms);
    NtpClient client(Server().NtpPort());
    client.Send(ClientQuery(7));
    const std::string reply = client.Receive();
    ASSERT_EQ(reply.size(), 48u);
    EXPECT_EQ(static_cast<unsigned char>(reply[0]), 0x1C);  // no leap warning, version 3, server
    EXPECT_EQ(reply[1], 1);                                 // stratum 1
    EXPECT_EQ(reply.substr(12, 4), "LOCL");
    EXPECT_EQ(static_cast<unsigned char>(reply[31]), 7);  // originate = the query's transmit
    // Transmit timestamp: 2024-01-01 00:00:00 counted from 1900, and half a second.
    EXPECT_EQ(BigEndian32(reply, 40), 3913056000u);
    EXPECT_EQ(BigEndian32(reply, 44), 0x80000000u);
    EXPECT_EQ(BigEndian32(reply, 32), 3913056000u);  // receive timestamp
}

TEST_F(NtpResponderTest, AnswersVersionFourWithVersionFour) {
    NtpClient client(Server().NtpPort());
    client.Send(ClientQuery(1, 0x23));  // version 4, client
    const std::string reply = client.Receive();
    ASSERT_EQ(reply.size(), 48u);
    EXPECT_EQ(static_cast<unsigned char>(reply[0]), 0x24);
    EXPECT_EQ(BigEndian32(reply, 40), static_cast<std::uint32_t>(kStartSeconds + 2208988800));
}

TEST_F(NtpResponderTest, DropsWhatIsNotAClientQuery) {
    NtpClient client(Server().NtpPort());
    client.Send(std::string(20, '\x1B'));  // too short
    client.Send(ClientQuery(2, 0x1C));     // a server reply, not a query
    client.Send(ClientQuery(3, 0x1E));     // mode 6 (control)
    client.Send(ClientQuery(4));
    // Only the last one is answered, so the first reply echoes its marker.
    const std::string reply = client.Receive();
    ASSERT_EQ(reply.size(), 48u);
    EXPECT_EQ(static_cast<unsigned char>(reply[31]), 4);
}

TEST_F(NtpResponderTest, FaultModesSendAShortReplyOrNone) {
    NtpClient client(Server().NtpPort());
    const auto before = Server().NtpHandled();
    Server().SetNtpReplyMode(NtpReplyMode::Short);
    client.Send(ClientQuery(1));
    EXPECT_EQ(client.Receive().size(), 44u);
    // The count rises after the reply is sent, so the reply can arrive before it does.
    while (Server().NtpHandled() < before + 1) {
        std::this_thread::yield();
    }

    Server().SetNtpReplyMode(NtpReplyMode::Silent);
    client.Send(ClientQuery(2));
    while (Server().NtpHandled() < before + 2) {
        std::this_thread::yield();  // the mode must not change before the query is handled
    }
    Server().SetNtpReplyMode(NtpReplyMode::Normal);
    client.Send(ClientQuery(3));
    const std::string reply = client.Receive();
    ASSERT_EQ(reply.size(), 48u);
    EXPECT_EQ(static_cast<unsigned char>(reply[31]), 3);  // the silent query got nothing
}

}  // namespace
}  // namespace Quarn::Tools::Testing
