/*
 * Installs a sink that stores a copy of each message and can pass it on to the sink it replaced.
 * Captures may nest, but must end in reverse order, since each destructor reinstalls the sink it
 * found.
 */
#include "engine/core/LogCapture.h"

namespace Engine {

LogCapture::LogCapture(bool echo) : echo_(echo) {
    previous_ = Log::SetSink([this](LogLevel level, std::string_view message) {
        {
            // The lock covers only the append, so the previous sink runs without it and may query
            // this capture.
            std::lock_guard lock(mutex_);
            entries_.push_back(Entry{level, std::string(message)});
        }
        if (echo_ && previous_) {
            previous_(level, message);
        }
    });
}

LogCapture::~LogCapture() {
    // SetSink waits for a delivery under way on another thread, so the lambda's captured this is
    // no longer in use there when the members are destroyed.
    Log::SetSink(std::move(previous_));
}

std::vector<LogCapture::Entry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    int count = 0;
    for (const Entry& entry : entries_) {
        count += entry.level == level ? 1 : 0;
    }
    return count;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const Entry& entry : entries_) {
        // The match is case-sensitive, and an empty text matches any entry of the level.
        if (entry.level == level && entry.message.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const Entry& entry : entries_) {
        if (entry.message.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace Engine
