// RawQuery: query parameters read as the bytes the client sent, without percent-decoding.
#include "tools/server/RawQuery.h"

namespace Quarn::Tools {

std::optional<std::string> RawQuery::Value(std::string_view target, std::string_view name) {
    const std::size_t question = target.find('?');
    if (question == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view query = target.substr(question + 1);
    // A fragment never reaches a server, but a hand-made target may carry one.
    query = query.substr(0, query.find('#'));
    while (true) {
        const std::size_t amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        const std::size_t equals = part.find('=');
        if (part.substr(0, equals) == name) {
            return std::string(equals == std::string_view::npos ? std::string_view()
                                                                : part.substr(equals + 1));
        }
        if (amp == std::string_view::npos) {
            return std::nullopt;
        }
        query.remove_prefix(amp + 1);
    }
}

}  // namespace Quarn::Tools
