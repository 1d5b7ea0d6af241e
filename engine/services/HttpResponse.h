// HttpResponse: what came back from one HTTP exchange, or why nothing did.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

/// The outcome of one exchange. `completed` says whether a response arrived at all; when it did,
/// `statusCode` and `statusText` are the server's ("404", "Not Found") and `body` its bytes. When
/// it did not (no connection, name not found, time-out, certificate refused, shutdown), `error`
/// says why and `errorKind` classifies it. A 404 or 500 is a completed exchange: check
/// `IsSuccess`, not `completed`, before trusting the body.
struct HttpResponse {
    enum class ErrorKind {
        None,          ///< a response arrived
        InvalidUrl,    ///< the URL is malformed or its scheme is not allowed
        Resolve,       ///< the host name did not resolve
        Connect,       ///< the peer refused or could not be reached
        Timeout,       ///< the transport time-out ran out
        Certificate,   ///< TLS failed, including a certificate that did not verify
        Transfer,      ///< the exchange broke off or the answer was not HTTP
        TooLarge,      ///< the body exceeded the client's limit
        FileNotFound,  ///< a file:// URL named no readable file
        Aborted,       ///< the client shut down before the exchange finished
    };

    bool completed = false;
    long statusCode = 0;
    std::string statusText;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    ErrorKind errorKind = ErrorKind::None;
    std::string error;

    /// A completed exchange with a 2xx status.
    bool IsSuccess() const { return completed && statusCode >= 200 && statusCode < 300; }
    /// The first header of that name, compared without case; empty when absent.
    std::string Header(std::string_view name) const;
};

}  // namespace Engine
