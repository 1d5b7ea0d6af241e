// UdpExchangeResult: the outcome of one UDP request/reply exchange.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

/// What one UDP exchange gave: the reply datagram, or the step at which it failed. Name
/// resolution failures are kept apart from exchange failures because callers treat them
/// differently (a time query falls back to another service only when the name did not resolve).
struct UdpExchangeResult {
    enum class Status {
        Ok,              ///< a reply arrived
        ResolveFailed,   ///< the host name did not resolve, or gave no usable address
        SocketFailed,    ///< no socket could be made or connected
        SendFailed,      ///< the send failed
        SendTimeout,     ///< the send did not finish within its time-out
        ReceiveFailed,   ///< the receive failed (e.g. the port was unreachable)
        ReceiveTimeout,  ///< no reply within the receive time-out
        Aborted,         ///< the client shut down first
    };

    Status status = Status::Aborted;
    std::vector<std::uint8_t> reply;
    std::string peer;   ///< the address the request went to, as text
    std::string error;  ///< why it failed, for the console

    /// Whether a reply arrived.
    bool Ok() const { return status == Status::Ok; }
};

}  // namespace Engine
