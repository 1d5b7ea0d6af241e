// HttpClient: HTTP(S) and file:// requests on worker threads, awaited as tasks.
#pragma once

#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/services/HttpRequest.h"
#include "engine/services/HttpResponse.h"
#include "engine/services/HttpSettings.h"

namespace Engine {

class MainThreadQueue;
class WorkerPool;

/// The game's HTTP client. `Send` starts the exchange on one of the client's worker threads
/// (libcurl, blocking there) and gives a task that finishes on the main thread, at the frame
/// loop's task step, with the response; the main thread never blocks on the network.
///
/// Every failure comes back as a response with `completed` false and an error text (never as an
/// exception), so a login step can turn it into its retry dialog. The transport time-out of the
/// settings (30 s by default) bounds every exchange; certificate checks are always on.
///
/// Destroying the client aborts exchanges under way, answers every waiting task with an Aborted
/// response (delivered by the next drain of the main-thread queue) and joins its threads. The
/// queue must outlive the client. Main thread only.
class HttpClient {
public:
    /// A client whose results are handed back through queue.
    explicit HttpClient(MainThreadQueue& queue, HttpSettings settings = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Sends the request; the task gives the response.
    Task<HttpResponse> Send(HttpRequest request);
    /// A GET of url.
    Task<HttpResponse> Get(std::string url);
    /// A POST of body with a content type.
    Task<HttpResponse> Post(std::string url, std::string body,
                            std::string contentType = "application/json");

    /// The settings in use.
    const HttpSettings& Settings() const { return settings_; }

private:
    MainThreadQueue& queue_;
    HttpSettings settings_;
    std::unique_ptr<WorkerPool> workers_;
};

}  // namespace Engine
