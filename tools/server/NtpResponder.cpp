// NtpResponder: a small NTP server on a UDP port of loopback, answering client queries.
#include "tools/server/NtpResponder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "tools/server/ServerClock.h"
#include "tools/server/ServerLog.h"

namespace Quarn::Tools {
namespace {

// Size of an NTP header without extensions; it is both the least a request must have and the
// length of a full reply.
constexpr std::size_t kPacketSize = 48;
constexpr std::int64_t kUnixToNtpSeconds = 2'208'988'800;  // 1900-01-01 to 1970-01-01

// Writes the high byte first, as NTP requires: 2208988800 is 0x83AA7E80 and goes out as 83 AA 7E
// 80. The packet must already hold offset + 4 bytes, because nothing is appended.
void PutBigEndian32(std::string& packet, std::size_t offset, std::uint32_t value) {
    packet[offset] = static_cast<char>(value >> 24);
    packet[offset + 1] = static_cast<char>(value >> 16);
    packet[offset + 2] = static_cast<char>(value >> 8);
    packet[offset + 3] = static_cast<char>(value);
}

// Seconds since 1900 (modulo 2^32, so era 1 after 2036 wraps as NTP does) and a 2^-32 fraction.
void PutTimestamp(std::string& packet, std::size_t offset,
                  std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto micros = duration_cast<microseconds>(time.time_since_epoch()).count();
    std::int64_t seconds = micros / 1'000'000;
    std::int64_t fractionMicros = micros % 1'000'000;
    // Division truncates toward zero, so a time before 1970 leaves a negative remainder. For -1
    // microsecond this turns 0 s and -1 into -1 s and 999999, keeping the fraction positive.
    if (fractionMicros < 0) {
        fractionMicros += 1'000'000;
        --seconds;
    }
    const auto ntpSeconds = static_cast<std::uint32_t>(
        static_cast<std::uint64_t>(seconds + kUnixToNtpSeconds) & 0xFFFFFFFFu);
    // Scales microseconds to units of 2^-32 s: 500000 becomes 0x80000000. The shift needs 64 bits,
    // as the value is below 10^6 before it moves up by 32.
    const auto fraction =
        static_cast<std::uint32_t>((static_cast<std::uint64_t>(fractionMicros) << 32) / 1'000'000);
    PutBigEndian32(packet, offset, ntpSeconds);
    PutBigEndian32(packet, offset + 4, fraction);
}

}  // namespace

// Opens nothing yet; Start creates the socket and the thread. The clock is kept by reference and
// must outlive the responder.
NtpResponder::NtpResponder(ServerClock& clock) : clock_(clock) {}

NtpResponder::~NtpResponder() {
    Stop();
}

// Opens the socket, binds it and creates the wake-up event before the thread starts, so Serve
// finds both descriptors ready. Each failure handled here closes the socket, resets it to -1 and
// throws, which leaves nothing for Stop to close twice.
void NtpResponder::Start(const std::string& host, int port) {
    socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
        throw std::runtime_error(std::string("NTP socket: ") + std::strerror(errno));
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
        ::close(socket_);
        socket_ = -1;
        throw std::runtime_error("NTP host must be an IPv4 address: " + host);
    }
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        // The error text is taken before close, which may change errno.
        const std::string error = std::strerror(errno);
        ::close(socket_);
        socket_ = -1;
        throw std::runtime_error("cannot bind the NTP port " + host + ":" + std::to_string(port) +
                                 ": " + error);
    }
    // Asks for the address actually bound: with port 0 the system picks a free port, and only this
    // call tells which.
    socklen_t length = sizeof(address);
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_ < 0) {
        const std::string error = std::strerror(errno);
        ::close(socket_);
        socket_ = -1;
        throw std::runtime_error("NTP wake-up event: " + error);
    }
    // Must be set before the thread exists, or Serve could see false and end at once.
    running_.store(true);
    thread_ = std::thread([this] { Serve(); });
}

// Can be called repeatedly, or after a failed Start: the exchange lets only one call wake and join
// the thread, and descriptors already at -1 are skipped.
void NtpResponder::Stop() {
    if (running_.exchange(false) && thread_.joinable()) {
        const std::uint64_t one = 1;
        // Serve waits in poll without a timeout, so clearing running_ alone would not end it. The
        // write makes wake_ readable, poll returns and the loop sees the flag.
        [[maybe_unused]] const auto written = ::write(wake_, &one, sizeof(one));
        thread_.join();
    }
    // Closing has to wait until after the join, because the thread uses both descriptors until it
    // ends.
    for (int* fd : {&socket_, &wake_}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
}

// Builds the packet from its arguments alone, without the socket or the clock. Anything that is
// not a client query of version 1 to 4 gives nullopt, and Answer then sends nothing.
std::optional<std::string> NtpResponder::BuildReply(
    std::string_view request, std::chrono::system_clock::time_point received,
    std::chrono::system_clock::time_point transmit) {
    if (request.size() < kPacketSize) {
        return std::nullopt;
    }
    const auto first = static_cast<unsigned char>(request[0]);
    // The first byte packs two leap bits, three version bits and three mode bits. A version 4
    // client sends 0x23, which gives version 4 and mode 3; the reply then starts with 0x24, the
    // same version with mode 4.
    const int version = (first >> 3) & 0x07;
    const int mode = first & 0x07;
    if (mode != 3 || version < 1 || version > 4) {
        return std::nullopt;
    }
    std::string reply(kPacketSize, '\0');
    reply[0] = static_cast<char>((0 << 6) | (version << 3) | 4);  // no leap warning, server
    reply[1] = 1;                                                 // stratum: primary
    // The poll field is an exponent of two, so the fallback 6 stands for 64 seconds.
    reply[2] = request[2] != 0 ? request[2] : 6;                  // poll: the client's
    reply[3] = static_cast<char>(-20);                            // precision: about 1 us
    PutBigEndian32(reply, 4, 0);                                  // root delay
    // A 16.16 fixed-point number of seconds: 16 / 65536 is about 0.00024.
    PutBigEndian32(reply, 8, 0x00000010);                         // root dispersion: ~0.25 ms
    reply.replace(12, 4, "LOCL");                                 // reference id
    PutTimestamp(reply, 16, received);                            // reference timestamp
    // The client matches a reply to its query by this echo, so the eight bytes are copied
    // untouched. The size check above guarantees that bytes 40 to 47 exist.
    reply.replace(24, 8, request.substr(40, 8));                  // originate = client transmit
    PutTimestamp(reply, 32, received);                            // receive timestamp
    PutTimestamp(reply, 40, transmit);                            // transmit timestamp
    return reply;
}

// Matches the exact lower-case names; on an unknown one it returns false and leaves mode
// unchanged.
bool NtpResponder::ParseMode(const std::string& name, NtpReplyMode& mode) {
    if (name == "normal") {
        mode = NtpReplyMode::Normal;
    } else if (name == "short") {
        mode = NtpReplyMode::Short;
    } else if (name == "silent") {
        mode = NtpReplyMode::Silent;
    } else {
        return false;
    }
    return true;
}

// Thread body: waits for a datagram or the wake-up, stamps the arrival and hands the packet to
// Answer. Receive errors are skipped, so one bad read does not end the service.
void NtpResponder::Serve() {
    std::array<char, 512> buffer{};
    while (running_.load()) {
        std::array<pollfd, 2> pollers{{{socket_, POLLIN, 0}, {wake_, POLLIN, 0}}};
        if (::poll(pollers.data(), pollers.size(), -1) <= 0 || (pollers[0].revents & POLLIN) == 0) {
            continue;  // interrupted, or woken by Stop
        }
        sockaddr_in peer{};
        socklen_t peerLength = sizeof(peer);
        const ssize_t received = ::recvfrom(socket_, buffer.data(), buffer.size(), 0,
                                            reinterpret_cast<sockaddr*>(&peer), &peerLength);
        if (received < 0) {
            continue;
        }
        // Taken straight after the read, before any other work, so the receive timestamp does not
        // include the time spent building the reply.
        const auto receivedAt = clock_.Now();
        Answer(std::string_view(buffer.data(), static_cast<std::size_t>(received)), receivedAt,
               peer);
        // Counts each datagram received once Answer is done with it, including those that got no
        // reply.
        handled_.fetch_add(1);
    }
}

void NtpResponder::Answer(std::string_view request,
                          std::chrono::system_clock::time_point receivedAt,
                          const sockaddr_in& peer) {
    // Loaded once, so a mode change from another thread takes effect with the next datagram, not
    // halfway through this one.
    const NtpReplyMode mode = mode_.load();
    if (mode == NtpReplyMode::Silent) {
        return;
    }
    // The second clock reading becomes the transmit timestamp, so it is taken as late as possible
    // before sending.
    auto reply = BuildReply(request, receivedAt, clock_.Now());
    if (!reply) {
        return;
    }
    if (mode == NtpReplyMode::Short) {
        // Drops the last four bytes, the fraction of the transmit timestamp, so the client gets a
        // packet below the 48-byte header size.
        reply->resize(44);
    }
    // A failed send is logged and not thrown, so the thread goes on to the next query.
    if (::sendto(socket_, reply->data(), reply->size(), 0, reinterpret_cast<const sockaddr*>(&peer),
                 sizeof(peer)) < 0) {
        ServerLog::Write(std::string("NTP reply failed: ") + std::strerror(errno));
    }
}

}  // namespace Quarn::Tools
