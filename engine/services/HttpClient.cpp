// HttpClient: HTTP(S) and file:// requests on worker threads, awaited as tasks.
#include "engine/services/HttpClient.h"

#include <utility>

#include "engine/async/AwaitedWork.h"
#include "engine/async/MainThreadQueue.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/services/HttpTransfer.h"
#include "engine/services/WorkerPool.h"

namespace Engine {

HttpClient::HttpClient(MainThreadQueue& queue, HttpSettings settings)
    : queue_(queue), settings_(std::move(settings)) {
    HttpTransfer::GlobalInit();  // before any worker thread exists, as libcurl asks
    workers_ = std::make_unique<WorkerPool>(settings_.workerThreads);
}

HttpClient::~HttpClient() {
    workers_->Shutdown();
}

// The exchange passes through two threads: a worker blocks in Perform, then a callback posted to
// the queue sets the result, so code awaiting the task never resumes on a worker.
Task<HttpResponse> HttpClient::Send(HttpRequest request) {
    auto completion = std::make_shared<TaskCompletionSource<HttpResponse>>();
    Task<HttpResponse> task = completion->GetTask();
    // The job captures the queue's address and its own copy of the settings instead of this, so a
    // worker reads no member of the client.
    MainThreadQueue* queue = &queue_;
    const HttpSettings settings = settings_;
    auto awaited = std::make_shared<AwaitedWork::Ticket>();
    const bool posted =
        workers_->Post([queue, settings, completion, awaited,
                        request = std::move(request)](const std::atomic<bool>& stopping) mutable {
            HttpResponse response = HttpTransfer::Perform(request, settings, stopping);
            awaited->Post(*queue, [completion, response = std::move(response)]() mutable {
                completion->SetResult(std::move(response));
            });
        });
    // A refused job never runs, so nothing else would finish the task and its awaiter would wait
    // forever. This answer skips the queue: the task is already finished when Send returns.
    if (!posted) {
        HttpResponse response;
        response.errorKind = HttpResponse::ErrorKind::Aborted;
        response.error = "the HTTP client is shutting down";
        completion->SetResult(std::move(response));
    }
    return task;
}

// The URL is not checked here; an empty one comes back from the worker as an InvalidUrl response.
Task<HttpResponse> HttpClient::Get(std::string url) {
    return Send(HttpRequest::Get(std::move(url)));
}

Task<HttpResponse> HttpClient::Post(std::string url, std::string body, std::string contentType) {
    return Send(HttpRequest::Post(std::move(url), std::move(body), std::move(contentType)));
}

}  // namespace Engine
