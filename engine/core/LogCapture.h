// Engine::LogCapture: collects console lines while it lives, for tests.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {

/// Replaces the log sink for its lifetime and records every message; the previous sink is put
/// back on destruction. Lines are still echoed to the previous sink when `echo` is set.
class LogCapture {
public:
    struct Entry {
        LogLevel level;
        std::string message;
    };

    /// Starts capturing.
    explicit LogCapture(bool echo = false);
    /// Stops capturing and restores the previous sink.
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Every message captured so far, in order.
    std::vector<Entry> Entries() const;
    /// How many messages of the level were captured.
    int Count(LogLevel level) const;
    /// Whether some message of the level contains the text.
    bool Contains(LogLevel level, std::string_view text) const;
    /// Whether some message of any level contains the text.
    bool Contains(std::string_view text) const;
    /// Forgets the messages captured so far.
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    Log::Sink previous_;
    bool echo_;
};

}  // namespace Engine
