// The server against clients that do not play fair: a chunked body past the limit, many
// connections that dribble their headers while others want answers, and a request that
// arrives a piece at a time, each piece inside the read time-out, for longer than a request may.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/tools/server/ServerFixture.h"
#include "tools/server/ChatRelayStore.h"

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

// The server's request clock: it moves only when the test moves it, and lets the test wait
// until the server has looked at it (a request's deadline starts at its first look).
class SteppedClock {
public:
    std::chrono::steady_clock::time_point Now() {
        std::lock_guard lock(mutex_);
        ++reads_;
        read_.notify_all();
        return now_;
    }
    void Advance(std::chrono::steady_clock::duration step) {
        std::lock_guard lock(mutex_);
        now_ += step;
    }
    int Reads() {
        std::lock_guard lock(mutex_);
        return reads_;
    }
    // Waits until the server reads the clock again after `reads` reads; false if it never does.
    bool AwaitReadAfter(int reads) {
        std::unique_lock lock(mutex_);
        return read_.wait_for(lock, 10s, [&] { return reads_ > reads; });
    }

private:
    std::mutex mutex_;
    std::condition_variable read_;
    std::chrono::steady_clock::time_point now_{};
    int reads_ = 0;
};

constexpr auto kDeadline = 20s;

class HostileClientTest : public ServerFixture {
protected:
    void Configure(ServerSettings& settings) override {
        settings.maxBodyBytes = kLimit;
        settings.requestDeadline = kDeadline;
        settings.requestClock = [clock = clock_] { return clock->Now(); };
    }

    // Sends `first`, waits until the server has begun the request, moves its clock by `wait`
    // (the time the client took over the rest), sends `rest` and returns the answer.
    std::string SendInTwo(RawConnection& connection, const std::string& first,
                          const std::string& rest, std::chrono::seconds wait) {
        const int reads = clock_->Reads();
        EXPECT_TRUE(connection.Send(first));
        EXPECT_TRUE(clock_->AwaitReadAfter(reads)) << "the server never began the request";
        clock_->Advance(wait);
        // A server that has already dropped the request may refuse the rest.
        connection.Send(rest);
        return connection.Receive();
    }

    std::shared_ptr<SteppedClock> clock_ = std::make_shared<SteppedClock>();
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

TEST_F(HostileClientTest, ARequestWhoseHeadTakesLongerThanTheDeadlineIsDropped) {
    const std::string request =
        "GET /api/Time/current/zone?timeZone=UTC HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        "Connection: close\r\n\r\n";
    struct Case {
        const char* name;
        std::size_t split;
        std::chrono::seconds wait;
        bool answered;
    };
    const std::size_t inTheHeaders = request.find("Host") + 3;
    const std::vector<Case> cases = {
        {"request line, in time", 17, kDeadline - 1s, true},
        {"request line, late", 17, kDeadline + 1s, false},
        {"headers, in time", inTheHeaders, kDeadline - 1s, true},
        {"headers, late", inTheHeaders, kDeadline + 1s, false},
    };
    for (const Case& c : cases) {
        RawConnection connection(Server().HttpPort());
        ASSERT_TRUE(connection.Connected()) << c.name;
        const std::string answer =
            SendInTwo(connection, request.substr(0, c.split), request.substr(c.split), c.wait);
        EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0) == 0, c.answered)
            << c.name << ": " << answer.substr(0, 200);
    }
}

TEST_F(HostileClientTest, ABodyThatTakesLongerThanTheDeadlineNeverReachesItsRoute) {
    const std::string playerId = "dribbler";
    struct Case {
        const char* name;
        std::chrono::seconds wait;
        bool stored;
    };
    const std::vector<Case> cases = {
        {"in time", kDeadline - 1s, true},
        {"late", kDeadline + 1s, false},
    };
    for (const Case& c : cases) {
        const nlohmann::ordered_json message = {
            {"playerId", playerId}, {"message", c.name}, {"channel", "transfer"}};
        const std::string body = Signed(message, playerId, NextNonce()).dump();
        const std::string head = "POST " + WithToken("/api/discord") +
                                 " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                 "Content-Type: application/json\r\nContent-Length: " +
                                 std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
        const std::size_t half = body.size() / 2;
        RawConnection connection(Server().HttpPort());
        ASSERT_TRUE(connection.Connected()) << c.name;
        const std::string answer =
            SendInTwo(connection, head + body.substr(0, half), body.substr(half), c.wait);
        EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0) == 0, c.stored)
            << c.name << ": " << answer.substr(0, 200);
    }
    // Only the body that came in time was handed to the route.
    const auto stored = Server().ChatRelay().List("");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].message, "in time");
}

TEST_F(HostileClientTest, EachRequestOfAKeptConnectionHasItsOwnDeadline) {
    const std::string request =
        "GET /api/Time/current/zone?timeZone=UTC HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    RawConnection connection(Server().HttpPort());
    ASSERT_TRUE(connection.Connected());
    ASSERT_TRUE(connection.Send(request));
    const std::string first = connection.Receive();
    EXPECT_EQ(first.rfind("HTTP/1.1 200", 0), 0u) << first.substr(0, 200);
    // Time between requests is the keep-alive's to bound; the next request starts afresh.
    clock_->Advance(kDeadline * 3);
    const std::string second =
        SendInTwo(connection, request.substr(0, 17), request.substr(17), kDeadline - 1s);
    EXPECT_EQ(second.rfind("HTTP/1.1 200", 0), 0u) << second.substr(0, 200);
}

}  // namespace
}  // namespace Quarn::Tools::Testing
