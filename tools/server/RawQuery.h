// RawQuery: query parameters read as the bytes the client sent, without percent-decoding.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Quarn::Tools {

/// The game sends its access token and its leaderboard player id unescaped, and the deployed
/// server compares those parameters as raw text. Reading them decoded (as the HTTP library's
/// parameter map does) would accept "%41" where the real server sees three characters, so the
/// stand-in would pass requests that the real one refuses. Names are matched raw as well.
class RawQuery {
public:
    /// The raw value of the first parameter called name in the query of a request target
    /// ("/path?a=1&b=2"); nothing when the target has no such parameter. A parameter written
    /// without "=" has the empty value.
    static std::optional<std::string> Value(std::string_view target, std::string_view name);
};

}  // namespace Quarn::Tools
