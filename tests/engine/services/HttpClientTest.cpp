// Tests of HttpClient against real peers on 127.0.0.1: answers, failures, file URLs, TLS.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <memory>
#include <thread>

#include "LoopbackPeers.h"
#include "QueueDriver.h"
#include "TempFolder.h"
#include "TestCertificate.h"
#include "engine/async/MainThreadQueue.h"
#include "engine/services/HttpClient.h"

namespace Engine {
namespace {

using Testing::RunUntilDone;

// A cpp-httplib server on a free loopback port, run on its own thread for one test.
class LoopbackHttpServer {
public:
    // Without an argument it serves plain HTTP; the TLS test passes in an SSLServer, which shares
    // the Server interface.
    explicit LoopbackHttpServer(std::unique_ptr<httplib::Server> server = nullptr)
        : server_(server ? std::move(server) : std::make_unique<httplib::Server>()) {}
    // A std::thread destroyed while still joinable ends the program, so the destructor has to stop
    // and join it even when a test fails early.
    ~LoopbackHttpServer() { Stop(); }

    httplib::Server& Routes() { return *server_; }
    void Start() {
        // The port is bound before the thread starts, so port_ is settled on the calling thread
        // and Url is right as soon as Start returns.
        port_ = server_->bind_to_any_port("127.0.0.1");
        // ASSERT macros return from the function, which is why this is a void method and not part
        // of the constructor.
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // Waits for the accept loop to run, so that a Stop soon afterwards has a running server to
        // end.
        while (!server_->is_running()) {
            std::this_thread::yield();
        }
    }
    void Stop() {
        // False if Start never ran or Stop has already joined, so repeated calls do nothing.
        if (thread_.joinable()) {
            server_->stop();
            thread_.join();
        }
    }
    // Usable only after Start; until then the port in the address is 0.
    std::string Url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::thread thread_;
};

// Gives each test a fresh server with one route per kind of answer, and a queue through which the
// client's results come back to the test thread.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& routes = server_.Routes();
        routes.Get("/hello", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("X-Answer", "42");
            response.set_content("hello there", "text/plain");
        });
        routes.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("nothing here", "text/plain");
        });
        routes.Get("/broken", [](const httplib::Request&, httplib::Response& response) {
            response.status = 500;
        });
        // Returns the content type, the X-Sign header and the body joined by bars, so one
        // comparison shows all that arrived. A header that was not sent leaves an empty part.
        routes.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.get_header_value("Content-Type") + "|" +
                                     request.get_header_value("X-Sign") + "|" + request.body,
                                 "text/plain");
        });
        routes.Get("/big", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(5000, 'b'), "text/plain");
        });
        routes.Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
            response.status = 302;
            response.set_header("Location", "file:///etc/hostname");
        });
        routes.Get("/to-hello", [](const httplib::Request&, httplib::Response& response) {
            response.status = 302;
            response.set_header("Location", "/hello");
        });
        server_.Start();
    }

    // Send only starts the exchange. The test thread has to drive queue_ until the task is done,
    // and the response is returned by value because the task ends with this call.
    HttpResponse Run(HttpClient& client, HttpRequest request) {
        auto task = client.Send(std::move(request));
        return RunUntilDone(queue_, task);
    }

    MainThreadQueue queue_;
    LoopbackHttpServer server_;
};

TEST_F(HttpClientTest, GetAndPostCarryStatusHeadersAndBodies) {
    HttpClient client(queue_);
    const HttpResponse hello = Run(client, HttpRequest::Get(server_.Url("/hello")));
    EXPECT_TRUE(hello.IsSuccess()) << hello.error;
    EXPECT_EQ(hello.statusCode, 200);
    EXPECT_EQ(hello.statusText, "OK");
    EXPECT_EQ(hello.body, "hello there");
    // Sent as "X-Answer" and asked for in lower case: header lookup ignores case, as HTTP header
    // names do.
    EXPECT_EQ(hello.Header("x-answer"), "42");

    HttpRequest post = HttpRequest::Post(server_.Url("/echo"), std::string(3000, 'p'));
    post.headers.emplace_back("X-Sign", "abc");
    const HttpResponse echoed = Run(client, post);
    EXPECT_TRUE(echoed.IsSuccess()) << echoed.error;
    // Post was given no content type, so application/json is its default.
    EXPECT_EQ(echoed.body, "application/json|abc|" + std::string(3000, 'p'));

    // The Location here is only a path, which is resolved against the address of the first
    // request.
    const HttpResponse redirected = Run(client, HttpRequest::Get(server_.Url("/to-hello")));
    EXPECT_EQ(redirected.statusCode, 200);
    EXPECT_EQ(redirected.body, "hello there");
}

TEST_F(HttpClientTest, ErrorStatusesAreCompletedExchangesButNotSuccesses) {
    HttpClient client(queue_);
    const HttpResponse missing = Run(client, HttpRequest::Get(server_.Url("/missing")));
    // `completed` says that an HTTP answer arrived, whatever its status; IsSuccess also needs a
    // good status. Callers can so tell a 404 from a lost connection.
    EXPECT_TRUE(missing.completed);
    EXPECT_FALSE(missing.IsSuccess());
    EXPECT_EQ(missing.statusCode, 404);
    EXPECT_EQ(missing.statusText, "Not Found");
    EXPECT_EQ(missing.body, "nothing here");

    const HttpResponse broken = Run(client, HttpRequest::Get(server_.Url("/broken")));
    EXPECT_EQ(broken.statusCode, 500);
    EXPECT_FALSE(broken.IsSuccess());
}

TEST_F(HttpClientTest, RequestsInFlightTogetherAllComplete) {
    HttpClient client(queue_);
    std::vector<Task<HttpResponse>> tasks;
    // All twelve are started before any is waited for. Even numbers ask for /hello and odd ones
    // for /missing, so an answer handed to the wrong task shows up as a wrong status.
    for (int i = 0; i < 12; ++i) {
        tasks.push_back(client.Get(server_.Url(i % 2 == 0 ? "/hello" : "/missing")));
    }
    // Waits in starting order, though the answers may arrive in any order; a task that finished
    // earlier is simply found done.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(RunUntilDone(queue_, tasks[i]).statusCode, i % 2 == 0 ? 200 : 404);
    }
}

TEST_F(HttpClientTest, TransportFailuresComeBackAsFailedResponses) {
    // This peer replies with bytes that are no HTTP status line, so the connection succeeds and
    // the exchange then fails.
    Testing::RawTcpPeer garbage({'n', 'o', 't', ' ', 'h', 't', 't', 'p', '\r', '\n', '\r', '\n'},
                                true);
    // This peer sends nothing, so only the client's time-out can end the request.
    Testing::RawTcpPeer silent({}, false);
    // Nothing listens on this port, so the connection is refused at once.
    const std::uint16_t closedPort = Testing::ClosedPort(SOCK_STREAM);
    auto local = [](std::uint16_t port) {
        return "http://127.0.0.1:" + std::to_string(port) + "/";
    };

    struct Case {
        const char* name;
        std::string url;
        HttpResponse::ErrorKind kind;
    };
    const Case cases[] = {
        {"refused", local(closedPort), HttpResponse::ErrorKind::Connect},
        {"garbage answer", local(garbage.Port()), HttpResponse::ErrorKind::Transfer},
        {"dead peer", local(silent.Port()), HttpResponse::ErrorKind::Timeout},
        {"ftp scheme", "ftp://127.0.0.1/x", HttpResponse::ErrorKind::InvalidUrl},
        {"malformed", "http://[::1/", HttpResponse::ErrorKind::InvalidUrl},
        {"empty", "", HttpResponse::ErrorKind::InvalidUrl},
    };
    HttpSettings settings;
    // Keeps the wait for the silent peer short. The other cases fail at once on loopback or before
    // anything is sent, well within half a second.
    settings.timeoutSeconds = 0.5;
    HttpClient client(queue_, settings);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const HttpResponse response = Run(client, HttpRequest::Get(test.url));
        EXPECT_FALSE(response.completed);
        EXPECT_FALSE(response.IsSuccess());
        // No status was received, and 0 cannot be mistaken for an HTTP code.
        EXPECT_EQ(response.statusCode, 0);
        EXPECT_EQ(response.errorKind, test.kind) << response.error;
        EXPECT_FALSE(response.error.empty());
    }
}

TEST_F(HttpClientTest, AnUnknownHostFailsToResolve) {
    // The default time-out: a slow resolver must not turn this into a time-out.
    HttpClient client(queue_);
    // The .invalid domain is reserved and never resolves, so the outcome does not depend on who
    // registers a name.
    const HttpResponse response = Run(client, HttpRequest::Get("http://no-such-host.invalid/"));
    EXPECT_FALSE(response.completed);
    EXPECT_EQ(response.errorKind, HttpResponse::ErrorKind::Resolve) << response.error;
}

TEST_F(HttpClientTest, ARedirectToAFileIsNotFollowed) {
    HttpClient client(queue_);
    const HttpResponse response = Run(client, HttpRequest::Get(server_.Url("/to-file")));
    EXPECT_FALSE(response.IsSuccess());
    // An empty body shows that the local file named in the redirect was not read.
    EXPECT_TRUE(response.body.empty());
}

// A second host (another port is another origin) that counts what reaches it, and routes of the
// first that send requests there.
class HttpRedirectTest : public HttpClientTest {
protected:
    // gtest constructs the fixture before it calls SetUp, so both servers are running when a test
    // body begins.
    HttpRedirectTest() {
        other_.Routes().Get("/hello", [this](const httplib::Request&, httplib::Response& response) {
            ++otherHits_;
            response.set_content("elsewhere", "text/plain");
        });
        other_.Routes().Post("/echo", [this](const httplib::Request&, httplib::Response& response) {
            ++otherHits_;
            response.set_content("elsewhere", "text/plain");
        });
        other_.Start();
    }

    // A request to the first host whose answer redirects with `status` to `location`.
    HttpResponse Redirected(HttpRequest::Method method, int status, const std::string& location) {
        // Each call gets its own path, because routes stay registered and an earlier handler for
        // the same path would answer first.
        const std::string path = "/redirect-" + std::to_string(next_++);
        // Captures by value: the handler stays in the server and runs on its thread, so it must
        // not refer to this call's parameters.
        auto handler = [status, location](const httplib::Request&, httplib::Response& response) {
            response.status = status;
            response.set_header("Location", location);
        };
        HttpRequest request = HttpRequest::Get(server_.Url(path));
        if (method == HttpRequest::Method::Post) {
            server_.Routes().Post(path, handler);
            request = HttpRequest::Post(server_.Url(path), "the whole save", "text/plain");
        } else {
            server_.Routes().Get(path, handler);
        }
        // A client that reads files, so that a redirect to one is seen refused as a redirect.
        HttpSettings readsFiles;
        // With file URLs refused altogether, the redirect to a file would fail for that reason and
        // prove nothing about redirects.
        readsFiles.allowFileUrls = true;
        HttpClient client(queue_, readsFiles);
        return Run(client, std::move(request));
    }

    LoopbackHttpServer other_;
    // Raised in the handlers of the second server; a count of 0 shows that no request was sent
    // there, which the client's response alone could not prove.
    int otherHits_ = 0;
    int next_ = 0;
};

TEST_F(HttpRedirectTest, OnlyRedirectsThatStayOnTheHostAreFollowed) {
    using Method = HttpRequest::Method;
    // Same host: followed; a 307 repeats the POST with its body, a 302 asks again with a GET.
    const HttpResponse repeated = Redirected(Method::Post, 307, "/echo");
    EXPECT_EQ(repeated.statusCode, 200);
    // The two bars with nothing between them are the X-Sign header that was not sent. Content type
    // and body came through the 307 unchanged.
    EXPECT_EQ(repeated.body, "text/plain||the whole save");
    const HttpResponse asked = Redirected(Method::Post, 302, "/hello");
    EXPECT_EQ(asked.body, "hello there");

    const struct {
        const char* what;
        Method method;
        int status;
        std::string location;
    } refused[] = {
        {"a 302 to another host", Method::Get, 302, other_.Url("/hello")},
        {"a 307 re-posting the body to another host", Method::Post, 307, other_.Url("/echo")},
        {"a 308 to another host", Method::Post, 308, other_.Url("/echo")},
        {"a 301 to the same host by another name", Method::Get, 301,
         server_.Url("/hello").replace(7, 9, "localhost")},
        {"a redirect to a file", Method::Get, 302, "file:///etc/hostname"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        const HttpResponse response = Redirected(c.method, c.status, c.location);
        // A refused redirect counts as a failed exchange and not as a finished 30x answer, so a
        // caller cannot take it for the server's reply.
        EXPECT_FALSE(response.completed);
        EXPECT_EQ(response.errorKind, HttpResponse::ErrorKind::InvalidUrl);
        EXPECT_NE(response.error.find("redirect"), std::string::npos) << response.error;
    }
    EXPECT_EQ(otherHits_, 0) << "nothing reached the other host";
}

TEST_F(HttpClientTest, AnAnswerOverTheLimitFails) {
    HttpSettings settings;
    // /big sends 5000 bytes, five times this limit. The response fails as a whole; the caller does
    // not get the first 1000 bytes as if they were everything.
    settings.maxBodyBytes = 1000;
    HttpClient client(queue_, settings);
    const HttpResponse response = Run(client, HttpRequest::Get(server_.Url("/big")));
    EXPECT_FALSE(response.completed);
    EXPECT_EQ(response.errorKind, HttpResponse::ErrorKind::TooLarge);
}

TEST_F(HttpClientTest, FileUrlsReadLocalFilesOnlyForAClientThatAsks) {
    Testing::TempFolder folder;
    const auto file = folder / "server.config";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the client reads it.
    std::ofstream(file) << "{\"ad_enable\": 1}";
    HttpSettings localFolder;
    localFolder.allowFileUrls = true;
    HttpClient client(queue_, localFolder);
    const HttpResponse found = Run(client, HttpRequest::Get("file://" + file.string()));
    EXPECT_TRUE(found.IsSuccess()) << found.error;
    // A file has no HTTP status, so a successful read reports 200 and IsSuccess works for both
    // kinds of URL.
    EXPECT_EQ(found.statusCode, 200);
    EXPECT_EQ(found.body, "{\"ad_enable\": 1}");

    const HttpResponse missing =
        Run(client, HttpRequest::Get("file://" + (folder / "absent.json").string()));
    EXPECT_FALSE(missing.completed);
    // An absent file is a failed response with its own error kind, not a completed 404.
    EXPECT_EQ(missing.errorKind, HttpResponse::ErrorKind::FileNotFound);

    // A client of servers (the default, the game's own) reads no files, whatever URL it is
    // handed.
    HttpClient servers(queue_);
    const HttpResponse refused = Run(servers, HttpRequest::Get("file://" + file.string()));
    EXPECT_FALSE(refused.completed);
    EXPECT_TRUE(refused.body.empty());
}

TEST_F(HttpClientTest, DestroyingTheClientAnswersWaitingRequestsAsAborted) {
    Testing::RawTcpPeer silent({}, false);
    // Declared outside the block so that it outlives the client; the request is still waiting on
    // the silent peer when the client is destroyed.
    Task<HttpResponse> task;
    {
        HttpClient client(queue_);
        task = client.Get("http://127.0.0.1:" + std::to_string(silent.Port()) + "/");
    }
    // The client no longer exists here, so its destructor must have left an answer that the queue
    // alone can deliver. Otherwise whoever awaits the task would wait for ever.
    const HttpResponse& response = RunUntilDone(queue_, task);
    EXPECT_FALSE(response.completed);
    EXPECT_EQ(response.errorKind, HttpResponse::ErrorKind::Aborted);
}

TEST(HttpClientTlsTest, CertificatesAreVerified) {
    Testing::TempFolder folder;
    const auto certificate = folder / "cert.pem";
    const auto key = folder / "key.pem";
    Testing::WriteSelfSignedCertificate(certificate, key);
    LoopbackHttpServer server(
        std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str()));
    server.Routes().Get("/secure", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("secret", "text/plain");
    });
    server.Start();
    MainThreadQueue queue;

    // Default settings: the self-signed certificate has no known issuer, so the exchange must end
    // before any content is accepted.
    HttpClient strict(queue);
    auto refused = strict.Get(server.Url("/secure", "https"));
    const HttpResponse& refusedResponse = RunUntilDone(queue, refused);
    EXPECT_FALSE(refusedResponse.completed);
    EXPECT_EQ(refusedResponse.errorKind, HttpResponse::ErrorKind::Certificate)
        << refusedResponse.error;

    HttpSettings trusting;
    // A self-signed certificate is its own issuer, so naming it as the CA bundle lets verification
    // succeed with checking still switched on.
    trusting.caBundle = certificate.string();
    HttpClient trusted(queue, trusting);
    auto accepted = trusted.Get(server.Url("/secure", "https"));
    const HttpResponse& acceptedResponse = RunUntilDone(queue, accepted);
    EXPECT_TRUE(acceptedResponse.IsSuccess()) << acceptedResponse.error;
    EXPECT_EQ(acceptedResponse.body, "secret");

    // A redirect from TLS to plain http, even on the same host, is not followed.
    LoopbackHttpServer plain;
    // Captured by reference in the handler below and used to show that the plain server was never
    // asked.
    int plainHits = 0;
    plain.Routes().Get("/secure",
                       [&plainHits](const httplib::Request&, httplib::Response&) { ++plainHits; });
    plain.Start();
    server.Routes().Get("/downgrade",
                        [&plain](const httplib::Request&, httplib::Response& response) {
                            response.status = 302;
                            response.set_header("Location", plain.Url("/secure"));
                        });
    // Uses the client that accepts the certificate, so the first request gets through and the
    // failure comes from the redirect. The error kind is therefore InvalidUrl and not Certificate.
    auto downgraded = trusted.Get(server.Url("/downgrade", "https"));
    const HttpResponse& downgradedResponse = RunUntilDone(queue, downgraded);
    EXPECT_FALSE(downgradedResponse.completed);
    EXPECT_EQ(downgradedResponse.errorKind, HttpResponse::ErrorKind::InvalidUrl);
    EXPECT_EQ(plainHits, 0);
}

}  // namespace
}  // namespace Engine
