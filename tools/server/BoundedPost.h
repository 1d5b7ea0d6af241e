// BoundedPost: POST routes whose body is read only up to a limit, sized or chunked.
#pragma once

#include <httplib.h>

#include <cstddef>
#include <string>

namespace Quarn::Tools {

/// Registers a POST route whose handler sees the whole body, read up to `maxBytes`. The library
/// holds a body with a Content-Length to its payload limit, but reads a chunked one whole before
/// any handler runs; here each chunk is counted as it arrives, and a body that passes the limit
/// is answered 413 with a JSON error without being read further.
void BoundedPost(httplib::Server& http, const std::string& pattern, std::size_t maxBytes,
                 httplib::Server::Handler handler);

}  // namespace Quarn::Tools
