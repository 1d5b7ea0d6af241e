// The server against clients that do not play fair: a chunked body past the limit, and many
// connections that dribble their headers while others want answers.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/tools/server/ServerFixture.h"

namespace Quarn::Tools::Testing {
namespace {

constexpr std::size_t kLimit = 64 * 1024;

// A plain TCP connection to the server, closed with the object.
class RawConnection {
public:
    explicit RawConnection(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ =
            fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        timeval wait{5, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    }
    ~RawConnection() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return connected_; }
    // Sends text; false once the server has closed its side.
    bool Send(const std::string& text) {
        return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(text.size());
    }
    // What the server answered: read until its JSON body has ended (or the server closed).
    std::string Receive() {
        std::string answer;
        char buffer[4096];
        ssize_t got = 0;
        while (answer.size() < 65536 && (got = ::recv(fd_, buffer, sizeof(buffer), 0)) > 0) {
            answer.append(buffer, static_cast<std::size_t>(got));
            if (answer.find("\r\n\r\n") != std::string::npos && answer.back() == '}') {
                break;
            }
        }
        return answer;
    }

private:
    int fd_;
    bool connected_ = false;
};

class HostileClientTest : public ServerFixture {
protected:
    void Configure(ServerSettings& settings) override { settings.maxBodyBytes = kLimit; }
};

TEST_F(HostileClientTest, AChunkedBodyPastTheLimitIsAnsweredTooLargeWithoutBeingReadWhole) {
    RawConnection connection(Server().HttpPort());
    ASSERT_TRUE(connection.Connected());
    ASSERT_TRUE(connection.Send("POST " + WithToken("/api/discord") +
                                " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                                "Transfer-Encoding: chunked\r\n\r\n"));
    // Sixteen times the limit offered, a chunk at a time; the server stops reading early.
    const std::string chunk = "4000\r\n" + std::string(0x4000, 'x') + "\r\n";
    std::size_t sent = 0;
    while (sent < 16 * kLimit && connection.Send(chunk)) {
        sent += 0x4000;
    }
    const std::string answer = connection.Receive();
    EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0u) << answer.substr(0, 200);
    EXPECT_NE(answer.find("larger than"), std::string::npos);

    // A body within the limit still reaches its route, chunked or not.
    RawConnection small(Server().HttpPort());
    ASSERT_TRUE(small.Send("POST " + WithToken("/api/discord") +
                           " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                           "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                           "2\r\n{}\r\n0\r\n\r\n"));
    const std::string refusedByRoute = small.Receive();
    EXPECT_EQ(refusedByRoute.rfind("HTTP/1.1 400", 0), 0u) << refusedByRoute.substr(0, 200);
}

TEST_F(HostileClientTest, ConnectionsThatDribbleTheirHeadersStallNoOneElse) {
    // More than the workers a fixed pool would have, each holding its connection open with half
    // a request line.
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 100; ++i) {
        slow.push_back(std::make_unique<RawConnection>(Server().HttpPort()));
        ASSERT_TRUE(slow.back()->Connected());
        ASSERT_TRUE(slow.back()->Send("GET /api/Time/cur"));
    }
    for (int i = 0; i < 3; ++i) {
        const auto answer = Get("/api/Time/current/zone?timeZone=UTC");
        ASSERT_TRUE(answer) << "the request waited behind the slow connections";
        EXPECT_EQ(answer->status, 200);
    }
    slow.clear();
}

}  // namespace
}  // namespace Quarn::Tools::Testing
