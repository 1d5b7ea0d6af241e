// HttpTransfer: one blocking exchange on libcurl, run on a worker thread.
#pragma once

#include <atomic>

#include "engine/services/HttpRequest.h"
#include "engine/services/HttpResponse.h"
#include "engine/services/HttpSettings.h"

namespace Engine {

/// Performs one request with libcurl, blocking the calling thread until it ends: a response, an
/// error, the time-out, or `abort` turning true. Only http and https URLs are accepted (and file
/// URLs where the settings allow them); a redirect is followed only on the same host and never
/// from https to http, so a server can neither point the client at a local file nor send a
/// request and its body to another host. Signals
/// are never used (CURLOPT_NOSIGNAL), so it is safe on any thread. HttpClient runs it on its
/// worker threads; it is public for tools and benchmarks.
class HttpTransfer {
public:
    /// Initialises libcurl once per process; called by every Perform, safe to call early.
    static void GlobalInit();
    /// Runs the exchange and describes what happened; never throws.
    static HttpResponse Perform(const HttpRequest& request, const HttpSettings& settings,
                                const std::atomic<bool>& abort);
};

}  // namespace Engine
