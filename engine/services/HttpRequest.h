// HttpRequest: what the HTTP client is asked to send.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Engine {

/// One HTTP(S) or file:// request: method, URL, headers in order, and a body (sent for POST and
/// PUT). Plain data; build it and hand it to HttpClient::Send.
struct HttpRequest {
    enum class Method { Get, Post, Put, Delete, Head };

    Method method = Method::Get;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    /// A GET of url.
    static HttpRequest Get(std::string url) { return {Method::Get, std::move(url), {}, {}}; }
    /// A POST of body to url with one content type header.
    static HttpRequest Post(std::string url, std::string body,
                            std::string contentType = "application/json") {
        return {Method::Post,
                std::move(url),
                {{"Content-Type", std::move(contentType)}},
                std::move(body)};
    }
};

}  // namespace Engine
