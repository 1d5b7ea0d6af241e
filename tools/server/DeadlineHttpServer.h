// DeadlineHttpServer: the HTTP server whose every request must arrive whole within a deadline.
#pragma once

#include <httplib.h>

#include <chrono>

#include "tools/server/RequestStream.h"

namespace Quarn::Tools {

/// The library's server with its connection loop replaced: the library bounds each wait for
/// the peer's next bytes, never the whole request, so one client that sends a byte just inside
/// every read time-out holds its thread for as long as it likes. Here each request's line,
/// headers and body must have arrived within `requestDeadline` of its first byte, measured on
/// `clock`; a request that takes longer is dropped with its connection. Keep-alive, the read
/// and write time-outs and the request limit per connection are the library's settings.
class DeadlineHttpServer final : public httplib::Server {
public:
    DeadlineHttpServer(std::chrono::milliseconds requestDeadline, RequestClock clock);

private:
    bool process_and_close_socket(socket_t sock) override;

    const std::chrono::milliseconds requestDeadline_;
    const RequestClock clock_;
};

}  // namespace Quarn::Tools
