// HttpResponse: what came back from one HTTP exchange, or why nothing did.
#include "engine/services/HttpResponse.h"

#include <strings.h>

namespace Engine {

std::string HttpResponse::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) {
            return value;
        }
    }
    return {};
}

}  // namespace Engine
