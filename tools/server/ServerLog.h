// ServerLog: one-line console messages of the server, never carrying a secret.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

namespace Quarn::Tools {

/// Writes the server's operator messages, one line each, to standard error. Lines are written
/// whole under a lock so that the HTTP worker threads do not interleave them. Callers never pass
/// query strings or request bodies of signed calls, so tokens and secrets stay out of the log;
/// Sanitize turns control characters of outside text into escapes before it is logged.
class ServerLog {
public:
    /// Writes "quarn-server: " and the text as one line, unless the log is quiet.
    static void Write(std::string_view text);
    /// Silences (or restores) Write; tests and benchmarks run quiet.
    static void SetQuiet(bool quiet);
    /// The text with control characters written as \n, \r, \t or \xNN, cut to maxBytes.
    static std::string Sanitize(std::string_view text, std::size_t maxBytes = 512);

private:
    static std::atomic<bool> quiet_;
};

}  // namespace Quarn::Tools
