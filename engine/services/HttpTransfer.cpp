// HttpTransfer: one blocking exchange on libcurl, run on a worker thread.
#include "engine/services/HttpTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <string_view>

namespace Engine {

namespace {

struct CurlFree {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

struct TransferState {
    HttpResponse* response;
    std::size_t maxBodyBytes;
    const std::atomic<bool>* abort;
    bool tooLarge = false;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* state = static_cast<TransferState*>(user);
    const std::size_t bytes = size * count;
    if (state->response->body.size() + bytes > state->maxBodyBytes) {
        state->tooLarge = true;
        return 0;  // fewer bytes than given: curl ends the transfer
    }
    state->response->body.append(data, bytes);
    return bytes;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* response = static_cast<TransferState*>(user)->response;
    const std::size_t bytes = size * count;
    const std::string_view line = Trim(std::string_view(data, bytes));
    if (line.starts_with("HTTP/")) {
        // A new status line (after a redirect or a 100 Continue) starts a new header block.
        response->headers.clear();
        const auto firstSpace = line.find(' ');
        const auto secondSpace =
            firstSpace == std::string_view::npos ? firstSpace : line.find(' ', firstSpace + 1);
        response->statusText = secondSpace == std::string_view::npos
                                   ? std::string()
                                   : std::string(Trim(line.substr(secondSpace + 1)));
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        response->headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                       std::string(Trim(line.substr(colon + 1))));
    }
    return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<TransferState*>(user)->abort->load() ? 1 : 0;
}

// HTTP/2 has no reason phrase; give the usual text so callers and logs always have one.
std::string StandardStatusText(long code) {
    switch (code) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 304:
            return "Not Modified";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        default:
            return {};
    }
}

HttpResponse::ErrorKind Classify(CURLcode code) {
    using Kind = HttpResponse::ErrorKind;
    switch (code) {
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return Kind::InvalidUrl;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return Kind::Resolve;
        case CURLE_COULDNT_CONNECT:
            return Kind::Connect;
        case CURLE_OPERATION_TIMEDOUT:
            return Kind::Timeout;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            return Kind::Certificate;
        case CURLE_FILE_COULDNT_READ_FILE:
            return Kind::FileNotFound;
        case CURLE_ABORTED_BY_CALLBACK:
            return Kind::Aborted;
        default:
            return Kind::Transfer;
    }
}

bool IsFileUrl(std::string_view url) {
    if (url.size() < 7) {
        return false;
    }
    std::string scheme(url.substr(0, 7));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "file://";
}

long Milliseconds(double seconds) {
    return static_cast<long>(std::max(1.0, seconds * 1000.0));
}

// The scheme and the host (with its port) of an absolute URL, lower-cased; empty when it has none.
struct Origin {
    std::string scheme;
    std::string host;
};

Origin OriginOf(std::string_view url) {
    Origin origin;
    const std::size_t colon = url.find("://");
    if (colon == std::string_view::npos) {
        return origin;
    }
    origin.scheme = std::string(url.substr(0, colon));
    std::string_view rest = url.substr(colon + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    // Credentials before '@' are no part of the host.
    if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) {
        rest = rest.substr(at + 1);
    }
    origin.host = std::string(rest);
    auto lower = [](std::string& text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    };
    lower(origin.scheme);
    lower(origin.host);
    return origin;
}

// A redirect may stay on its host (or move from http to https there); it may not leave the host
// nor drop TLS: a server's answer must not send the save, or the token in the query, elsewhere.
bool IsAllowedRedirect(std::string_view from, std::string_view to) {
    const Origin a = OriginOf(from);
    const Origin b = OriginOf(to);
    if (b.scheme != "http" && b.scheme != "https") {
        return false;
    }
    if (a.scheme == "https" && b.scheme != "https") {
        return false;
    }
    auto bare = [](const Origin& origin) {
        // The default port of each scheme names the same host as no port.
        const std::string port = origin.scheme == "https" ? ":443" : ":80";
        const std::string& host = origin.host;
        return host.size() > port.size() && host.ends_with(port)
                   ? host.substr(0, host.size() - port.size())
                   : host;
    };
    if (a.scheme == b.scheme) {
        return a.host == b.host;
    }
    return bare(a) == bare(b) || a.host.substr(0, a.host.rfind(':')) == bare(b);
}

HttpResponse PerformOnce(const HttpRequest& request, const HttpSettings& settings,
                         const std::atomic<bool>& abort, std::string& redirectUrl) {
    HttpResponse response;
    auto fail = [&response](HttpResponse::ErrorKind kind, std::string error) {
        response.completed = false;
        response.statusCode = 0;
        response.errorKind = kind;
        response.error = std::move(error);
        return response;
    };
    if (abort.load()) {
        return fail(HttpResponse::ErrorKind::Aborted, "the HTTP client is shutting down");
    }
    if (request.url.empty()) {
        return fail(HttpResponse::ErrorKind::InvalidUrl, "empty URL");
    }
    // One handle per thread, reset between exchanges: libcurl keeps its connection and name
    // caches in it, so repeated requests to the same server skip the set-up. It is freed when the
    // worker thread ends.
    thread_local std::unique_ptr<CURL, CurlFree> handle;
    if (!handle) {
        handle.reset(curl_easy_init());
    } else {
        curl_easy_reset(handle.get());
    }
    if (!handle) {
        return fail(HttpResponse::ErrorKind::Transfer, "cannot create a libcurl handle");
    }
    CURL* curl = handle.get();
    TransferState state{&response, settings.maxBodyBytes, &abort};
    char errorText[CURL_ERROR_SIZE] = {0};
    // The handle outlives this call, so drop its pointers to this call's buffers, header list
    // and state on every way out (the connection cache survives a reset).
    struct ResetOnExit {
        CURL* curl;
        ~ResetOnExit() { curl_easy_reset(curl); }
    } resetOnExit{curl};

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR,
                     settings.allowFileUrls ? "http,https,file" : "http,https");
    // Redirects are followed by Perform, which checks each one's target first.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, Milliseconds(settings.timeoutSeconds));
    curl_easy_setopt(
        curl, CURLOPT_CONNECTTIMEOUT_MS,
        Milliseconds(std::min(settings.connectTimeoutSeconds, settings.timeoutSeconds)));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caBundle.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, settings.caBundle.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_USERAGENT, settings.userAgent.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &state);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);

    switch (request.method) {
        case HttpRequest::Method::Get:
            curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
            break;
        case HttpRequest::Method::Head:
            curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
            break;
        case HttpRequest::Method::Post:
        case HttpRequest::Method::Put:
        case HttpRequest::Method::Delete:
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(request.body.size()));
            if (request.method != HttpRequest::Method::Post) {
                curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST,
                                 request.method == HttpRequest::Method::Put ? "PUT" : "DELETE");
            }
            break;
    }

    std::unique_ptr<curl_slist, HeaderListFree> headers;
    bool sawExpect = false;
    for (const auto& [name, value] : request.headers) {
        const std::string line = name + ": " + value;
        curl_slist* appended = curl_slist_append(headers.get(), line.c_str());
        if (appended == nullptr) {
            return fail(HttpResponse::ErrorKind::Transfer, "out of memory for headers");
        }
        headers.release();
        headers.reset(appended);
        sawExpect = sawExpect || name == "Expect";
    }
    if (!sawExpect && request.method != HttpRequest::Method::Get) {
        // Without this, libcurl waits for a 100 Continue on bodies over 1 KB: a needless round
        // trip.
        curl_slist* appended = curl_slist_append(headers.get(), "Expect:");
        if (appended != nullptr) {
            headers.release();
            headers.reset(appended);
        }
    }
    if (headers) {
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    }

    const CURLcode result = curl_easy_perform(curl);
    if (state.tooLarge) {
        return fail(
            HttpResponse::ErrorKind::TooLarge,
            "the answer is larger than " + std::to_string(settings.maxBodyBytes) + " bytes");
    }
    if (result != CURLE_OK) {
        HttpResponse::ErrorKind kind = abort.load() && result == CURLE_ABORTED_BY_CALLBACK
                                           ? HttpResponse::ErrorKind::Aborted
                                           : Classify(result);
        if (kind == HttpResponse::ErrorKind::InvalidUrl) {
            // Also reported when a peer answers with something that is not HTTP, or redirects to
            // a refused scheme: once a connection was made the URL itself was fine.
            char* peer = nullptr;
            if (curl_easy_getinfo(curl, CURLINFO_PRIMARY_IP, &peer) == CURLE_OK &&
                peer != nullptr && *peer != '\0') {
                kind = HttpResponse::ErrorKind::Transfer;
            }
        }
        std::string error = errorText[0] != '\0' ? errorText : curl_easy_strerror(result);
        if (kind == HttpResponse::ErrorKind::Aborted) {
            error = "the HTTP client shut down before the exchange finished";
        }
        return fail(kind, std::move(error));
    }
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    if (code == 0 && IsFileUrl(request.url)) {
        // A file has no status; a file that was read is as good as a 200.
        code = 200;
        response.statusText = "OK";
    }
    response.completed = true;
    response.statusCode = code;
    if (response.statusText.empty()) {
        response.statusText = StandardStatusText(code);
    }
    char* location = nullptr;
    if (code >= 300 && code < 400 &&
        curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK &&
        location != nullptr) {
        redirectUrl = location;
    }
    return response;
}

}  // namespace

void HttpTransfer::GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpResponse HttpTransfer::Perform(const HttpRequest& request, const HttpSettings& settings,
                                   const std::atomic<bool>& abort) {
    GlobalInit();
    HttpRequest current = request;
    for (long hop = 0;; ++hop) {
        std::string redirectUrl;
        HttpResponse response = PerformOnce(current, settings, abort, redirectUrl);
        if (redirectUrl.empty() || settings.maxRedirects <= 0) {
            return response;
        }
        HttpResponse refused;
        refused.errorKind = HttpResponse::ErrorKind::InvalidUrl;
        if (hop >= settings.maxRedirects) {
            refused.error = "more than " + std::to_string(settings.maxRedirects) + " redirects";
            return refused;
        }
        if (!IsAllowedRedirect(current.url, redirectUrl)) {
            refused.error = "a redirect that leaves the host or drops TLS is not followed";
            return refused;
        }
        // As browsers do: 303, and 301 or 302 of a POST, ask again with a GET; 307 and 308 repeat
        // the request as it was (to the same host only, as checked above).
        const long code = response.statusCode;
        if (code == 303 ||
            ((code == 301 || code == 302) && current.method != HttpRequest::Method::Get &&
             current.method != HttpRequest::Method::Head)) {
            current.method = HttpRequest::Method::Get;
            current.body.clear();
        }
        current.url = std::move(redirectUrl);
    }
}

}  // namespace Engine
