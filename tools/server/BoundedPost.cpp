// BoundedPost: POST routes whose body is read only up to a limit, sized or chunked.
#include "tools/server/BoundedPost.h"

#include <fmt/format.h>

#include <utility>

#include "tools/server/JsonReply.h"

namespace Quarn::Tools {

void BoundedPost(httplib::Server& http, const std::string& pattern, std::size_t maxBytes,
                 httplib::Server::Handler handler) {
    http.Post(pattern, [maxBytes, handler = std::move(handler)](
                           const httplib::Request& req, httplib::Response& res,
                           const httplib::ContentReader& reader) {
        std::string body;
        bool tooLarge = false;
        const bool whole = reader([&](const char* data, std::size_t length) {
            if (length > maxBytes - body.size()) {
                tooLarge = true;
                return false;
            }
            body.append(data, length);
            return true;
        });
        if (tooLarge) {
            JsonReply::Error(res, 413,
                             fmt::format("the request body is larger than {} bytes", maxBytes));
            // The rest of the body was not read: the connection cannot carry another request.
            res.set_header("Connection", "close");
            return;
        }
        if (!whole) {
            // A body cut short (a peer gone, a read time-out, the request deadline) is never
            // handed on: a cut text may still parse as something the peer did not send.
            JsonReply::Error(res, 400, "the request body did not arrive whole");
            res.set_header("Connection", "close");
            return;
        }
        httplib::Request complete = req;
        complete.body = std::move(body);
        handler(complete, res);
    });
}

}  // namespace Quarn::Tools
