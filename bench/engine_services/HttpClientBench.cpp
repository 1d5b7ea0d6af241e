// Benchmark: a GET to a loopback server through HttpClient, against a bare client baseline;
// the difference is the client's own overhead (worker hand-off, libcurl set-up, main-thread
// hand-back).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <thread>

#include "engine/async/MainThreadQueue.h"
#include "engine/services/HttpClient.h"

namespace {

class LoopbackServer {
public:
    LoopbackServer() {
        server_.Get("/time", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"dateTime":"2026-12-27T13:00:00"})", "application/json");
        });
        server_.set_tcp_nodelay(true);  // as production servers do; else Nagle stalls replies
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) {
            std::this_thread::yield();
        }
    }
    ~LoopbackServer() {
        server_.stop();
        thread_.join();
    }
    int Port() const { return port_; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

void BM_HttpClientLoopbackGet(benchmark::State& state) {
    LoopbackServer server;
    Engine::MainThreadQueue queue;
    Engine::HttpClient client(queue);
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/time";
    for (auto _ : state) {
        auto task = client.Get(url);
        while (!task.IsDone()) {
            if (queue.Drain() == 0) {
                std::this_thread::yield();
            }
        }
        if (task.Result().statusCode != 200) {
            state.SkipWithError("request failed");
            break;
        }
    }
}
BENCHMARK(BM_HttpClientLoopbackGet)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_BareHttplibLoopbackGet(benchmark::State& state) {
    LoopbackServer server;
    for (auto _ : state) {
        // A new connection each time, as HttpClient makes.
        httplib::Client client("127.0.0.1", server.Port());
        auto result = client.Get("/time");
        if (!result || result->status != 200) {
            state.SkipWithError("request failed");
            break;
        }
    }
}
BENCHMARK(BM_BareHttplibLoopbackGet)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
