// UrlQuery: building the query part of the game server's addresses.
#include "framework/online/UrlQuery.h"

namespace Quarn::Network {

// Adds query parameters to an address one call at a time, each call returning the longer text for
// the next. Append escapes the value and passes it to AppendRaw, which picks the separator;
// WithToken goes to AppendRaw directly, so its token is written as given.
std::string UrlQuery::Escape(std::string_view value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(value.size());
    for (const char c : value) {
        // Plain char may be signed, and a negative value would give a negative index into kDigits.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                                byte == '_' || byte == '~';
        if (unreserved) {
            escaped += c;
        } else {
            escaped += '%';
            // High half first: a space, 0x20, becomes "%20".
            escaped += kDigits[byte >> 4];
            escaped += kDigits[byte & 0x0F];
        }
    }
    return escaped;
}

std::string UrlQuery::Append(std::string url, std::string_view name, std::string_view value) {
    return AppendRaw(std::move(url), name, Escape(value));
}

std::string UrlQuery::AppendRaw(std::string url, std::string_view name, std::string_view value) {
    // "u" with a=1 becomes "u?a=1", and adding b=2 gives "u?a=1&b=2". The name is not escaped on
    // any path.
    url += url.find('?') == std::string::npos ? '?' : '&';
    url.append(name).append("=").append(value);
    return url;
}

std::string UrlQuery::WithToken(std::string url, std::string_view token) {
    if (token.empty()) {
        return url;
    }
    return AppendRaw(std::move(url), "token", token);
}

}  // namespace Quarn::Network
