// UrlQuery: building the query part of the game server's addresses.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quarn::Network {

/// Query texts for request addresses. Every value is percent-encoded (all but the unreserved
/// characters of RFC 3986), so an id or a token can never add parameters or change the path.
class UrlQuery {
public:
    /// The percent-encoded form of a query value.
    static std::string Escape(std::string_view value);
    /// url with "name=value" appended, joined by "&" when url already has a "?", else by "?".
    static std::string Append(std::string url, std::string_view name, std::string_view value);
    /// url with the access token appended as "token=", or unchanged when the token is empty.
    static std::string WithToken(std::string url, std::string_view token);
};

}  // namespace Quarn::Network
