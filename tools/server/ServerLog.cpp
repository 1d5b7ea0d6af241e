// ServerLog: one-line console messages of the server, never carrying a secret.
#include "tools/server/ServerLog.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace Quarn::Tools {

// Prefixes each message, ends it with a newline and sends it to standard error unless an atomic
// flag silences it. Write does not call Sanitize, so callers escape outside text before passing it
// in.
std::atomic<bool> ServerLog::quiet_{false};

void ServerLog::Write(std::string_view text) {
    if (quiet_.load()) {
        return;
    }
    static std::mutex mutex;
    std::string line = "quarn-server: ";
    line.append(text);
    line.push_back('\n');
    std::lock_guard lock(mutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void ServerLog::SetQuiet(bool quiet) {
    quiet_.store(quiet);
}

std::string ServerLog::Sanitize(std::string_view text, std::size_t maxBytes) {
    std::string out;
    // The limit counts input bytes, not output: two newlines and an "A" with maxBytes 2 give two
    // escapes and "...", 7 bytes.
    for (const char c : text.substr(0, maxBytes)) {
        // Where char is signed, bytes from 0x80 up would compare as below 0x20; unsigned, they
        // pass through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            static constexpr char kDigits[] = "0123456789ABCDEF";
            out += "\\x";
            out.push_back(kDigits[byte >> 4]);
            out.push_back(kDigits[byte & 0x0F]);
        } else {
            out.push_back(c);
        }
    }
    if (text.size() > maxBytes) {
        out += "...";
    }
    return out;
}

}  // namespace Quarn::Tools
