// UrlQuery: building the query part of the game server's addresses.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quarn::Network {

/// Query texts for request addresses. The ban check's values are percent-encoded (all but the
/// unreserved characters of RFC 3986), so an id or a device code can never add parameters. The
/// access token and the leaderboards' player id go out as they are: the game server compares
/// them as raw query text, so an escaped form would no longer match.
class UrlQuery {
public:
    /// The percent-encoded form of a query value.
    static std::string Escape(std::string_view value);
    /// url with "name=" and the escaped value appended, joined by "&" when url already has a
    /// "?", else by "?".
    static std::string Append(std::string url, std::string_view name, std::string_view value);
    /// As Append, with the value appended unescaped.
    static std::string AppendRaw(std::string url, std::string_view name, std::string_view value);
    /// url with the access token appended unescaped as "token=", or unchanged when the token is
    /// empty.
    static std::string WithToken(std::string url, std::string_view token);
};

}  // namespace Quarn::Network
