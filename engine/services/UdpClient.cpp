// UdpClient: one-datagram request/reply exchanges with a named host, awaited as tasks.
#include "engine/services/UdpClient.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "engine/async/AwaitedWork.h"
#include "engine/async/MainThreadQueue.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/services/WorkerPool.h"

namespace Engine {

namespace {

using Status = UdpExchangeResult::Status;
using Clock = std::chrono::steady_clock;

// Frees the whole list getaddrinfo returned, whichever way Run leaves. A unique_ptr holding null
// never calls its deleter, so a lookup that found nothing frees nothing.
struct AddressListFree {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

// Owns one descriptor and closes it when Run returns, early or not. Copying is deleted because two
// owners would close the same number twice, and by the second close the number could belong to a
// socket of the other worker. A negative descriptor means creation failed, so there is nothing to
// close.
class Socket {
public:
    explicit Socket(int descriptor) : descriptor_(descriptor) {}
    ~Socket() {
        if (descriptor_ >= 0) {
            close(descriptor_);
        }
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int Get() const { return descriptor_; }

private:
    int descriptor_;
};

// The buffer starts zeroed, so a family other than these two gives an empty string.
std::string AddressText(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = {0};
    if (address->sa_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text,
                  sizeof(text));
    } else if (address->sa_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text,
                  sizeof(text));
    }
    return text;
}

// Waits for the socket to become ready, in short slices so a shutdown is noticed quickly.
// Returns 1 when ready, 0 on time-out, -1 on error (errno set), -2 when stopping.
int WaitFor(int descriptor, short events, double seconds, const std::atomic<bool>& stopping) {
    // A negative time-out counts as zero, which still polls once before giving up.
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(std::max(0.0, seconds)));
    for (;;) {
        if (stopping.load()) {
            return -2;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // Recomputed on each pass, so an interrupted poll does not stretch the total wait. With
        // 0.12 s to wait and nothing arriving, the slices are about 50, 50 and 19 ms; the last
        // part-millisecond rounds down to 0 and is polled without sleeping.
        const int slice = static_cast<int>(std::clamp<long long>(left.count(), 0, 50));
        pollfd entry{descriptor, events, 0};
        const int ready = poll(&entry, 1, slice);
        if (ready < 0 && errno != EINTR) {
            return -1;
        }
        if (ready > 0) {
            return 1;  // readable, writable, or an error that the next call reports
        }
        // Checked after the poll rather than before it, so data already waiting is reported as
        // ready even when no time is left.
        if (Clock::now() >= deadline) {
            return 0;
        }
    }
}

// Blocks through the whole exchange, so it belongs on a worker thread. The flag is read on entry
// and inside WaitFor, but not during getaddrinfo: a shutdown has to wait for a lookup under way to
// return by itself.
UdpExchangeResult Run(const std::string& host, std::uint16_t port,
                      const std::vector<std::uint8_t>& request, const UdpClient::Options& options,
                      const std::atomic<bool>& stopping) {
    UdpExchangeResult result;
    // Hands back a copy of result, keeping peer if it was already known. The reply is cleared
    // because by the time a receive fails it has been resized to the full buffer of zero bytes.
    auto fail = [&result](Status status, std::string error) {
        result.status = status;
        result.error = std::move(error);
        result.reply.clear();
        return result;
    };
    // Jobs still queued at shutdown reach this point with the flag up and answer at once instead
    // of starting a lookup.
    if (stopping.load()) {
        return fail(Status::Aborted, "the UDP client is shutting down");
    }

    addrinfo hints{};
    // Without a socket type, getaddrinfo would list each address several times, once per kind of
    // socket.
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_protocol = IPPROTO_UDP;
    hints.ai_family = options.family == UdpClient::Family::IPv4   ? AF_INET
                      : options.family == UdpClient::Family::IPv6 ? AF_INET6
                                                                  : AF_UNSPEC;
    addrinfo* found = nullptr;
    // getaddrinfo takes the port as text and stores it in the addresses in network byte order, so
    // no conversion is needed here.
    const std::string service = std::to_string(port);
    const int resolved = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    std::unique_ptr<addrinfo, AddressListFree> addresses(found);
    if (resolved != 0) {
        return fail(Status::ResolveFailed,
                    "cannot resolve \"" + host + "\": " + gai_strerror(resolved));
    }
    if (addresses == nullptr) {
        return fail(Status::ResolveFailed, "\"" + host + "\" resolved to no address");
    }
    // Refers into the list that addresses owns, so that list has to live until connect has read
    // the address. Later entries are not tried when this one fails.
    const addrinfo& target = *addresses;
    result.peer = AddressText(target.ai_addr);

    Socket socket(
        ::socket(target.ai_family, target.ai_socktype | SOCK_CLOEXEC, target.ai_protocol));
    if (socket.Get() < 0) {
        return fail(Status::SocketFailed,
                    std::string("cannot create a socket: ") + std::strerror(errno));
    }
    // Connecting a datagram socket makes the kernel drop datagrams from any other sender.
    if (connect(socket.Get(), target.ai_addr, target.ai_addrlen) != 0) {
        return fail(Status::SocketFailed,
                    "cannot reach " + result.peer + ": " + std::strerror(errno));
    }

    const int writable = WaitFor(socket.Get(), POLLOUT, options.sendTimeoutSeconds, stopping);
    if (writable == -2) {
        return fail(Status::Aborted, "the UDP client shut down");
    }
    if (writable == 0) {
        return fail(Status::SendTimeout, "sending to " + result.peer + " timed out");
    }
    // A failed wait skips the send through the short circuit, so both errors are reported as
    // SendFailed.
    if (writable < 0 || send(socket.Get(), request.data(), request.size(), MSG_NOSIGNAL) !=
                            static_cast<ssize_t>(request.size())) {
        return fail(Status::SendFailed,
                    "sending to " + result.peer + " failed: " + std::strerror(errno));
    }

    const int readable = WaitFor(socket.Get(), POLLIN, options.receiveTimeoutSeconds, stopping);
    if (readable == -2) {
        return fail(Status::Aborted, "the UDP client shut down");
    }
    if (readable == 0) {
        return fail(Status::ReceiveTimeout, "no reply from " + result.peer + " in time");
    }
    // Room for at least one byte, even if the option is 0. A datagram beyond the buffer loses its
    // tail: with 2048 bytes of room, 3000 arrive as 2048, while 48 are trimmed to 48 below. An
    // empty datagram is a valid reply, giving Ok with no bytes.
    result.reply.resize(std::max<std::size_t>(options.maxReplyBytes, 1));
    const ssize_t received =
        readable < 0 ? -1 : recv(socket.Get(), result.reply.data(), result.reply.size(), 0);
    if (received < 0) {
        return fail(Status::ReceiveFailed,
                    "receiving from " + result.peer + " failed: " + std::strerror(errno));
    }
    result.reply.resize(static_cast<std::size_t>(received));
    result.status = Status::Ok;
    return result;
}

}  // namespace

// Two threads let a second exchange proceed while the first waits on a slow host; a third queues
// until one of them is free.
UdpClient::UdpClient(MainThreadQueue& queue)
    : queue_(queue), workers_(std::make_unique<WorkerPool>(2)) {}

// Returns only once the queued jobs have run and the threads are joined, so no job uses the queue
// after this.
UdpClient::~UdpClient() {
    workers_->Shutdown();
}

Task<UdpExchangeResult> UdpClient::Exchange(std::string host, std::uint16_t port,
                                            std::vector<std::uint8_t> request) {
    return Exchange(std::move(host), port, std::move(request), Options{});
}

Task<UdpExchangeResult> UdpClient::Exchange(std::string host, std::uint16_t port,
                                            std::vector<std::uint8_t> request, Options options) {
    // Shared because std::function needs copyable captures, and because the job, the callback it
    // posts and this function all hold it.
    auto completion = std::make_shared<TaskCompletionSource<UdpExchangeResult>>();
    Task<UdpExchangeResult> task = completion->GetTask();
    // The job captures this pointer and not the client itself.
    MainThreadQueue* queue = &queue_;
    auto awaited = std::make_shared<AwaitedWork::Ticket>();
    const bool posted =
        workers_->Post([queue, awaited, completion, host = std::move(host), port,
                        request = std::move(request), options](const std::atomic<bool>& stopping) {
            UdpExchangeResult result = Run(host, port, request, options, stopping);
            // Only the exchange runs on the worker; the result is set inside the queued callback.
            // The lambda is mutable so that it can move the reply out instead of copying it.
            awaited->Post(*queue, [completion, result = std::move(result)]() mutable {
                completion->SetResult(std::move(result));
            });
        });
    // A refused job is dropped and would never complete the task, leaving its caller waiting
    // forever, so the answer is given here. The status is already Aborted by default.
    if (!posted) {
        UdpExchangeResult result;
        result.error = "the UDP client is shutting down";
        completion->SetResult(std::move(result));
    }
    return task;
}

}  // namespace Engine
