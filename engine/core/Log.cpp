/*
 * Passes each message to the installed sink, or to stderr when none is set, after cutting
 * oversized text. One mutex covers both delivering a message and swapping the sink, so a swap from
 * another thread waits until the current delivery ends.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace Engine {
namespace {

// Recursive, so a sink may itself log or change the sink on the same thread without deadlocking.
std::recursive_mutex& SinkMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

// A console line carries at most this much: a message that quotes a server's answer or a file
// whole could otherwise write hundreds of megabytes in one line.
constexpr std::size_t kMaxMessageBytes = 16 * 1024;

std::string Shortened(std::string_view message) {
    std::size_t cut = kMaxMessageBytes;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to that
    // character's first byte instead of splitting it. With 20000 ASCII bytes the cut stays at
    // 16384 and 3616 are reported as left out.
    while (cut > 0 && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return fmt::format("{}... ({} more bytes)", message.substr(0, cut), message.size() - cut);
}

void WriteToConsole(LogLevel level, std::string_view message) {
    std::string line = fmt::format("[{}] {}\n", Log::LevelName(level), message);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    // Declared outside the branch because message may view it until the sink returns.
    std::string shortened;
    if (message.size() > kMaxMessageBytes) {
        shortened = Shortened(message);
        message = shortened;
    }
    std::lock_guard lock(SinkMutex());
    if (CurrentSink()) {
        CurrentSink()(level, message);
    } else {
        WriteToConsole(level, message);
    }
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    return std::exchange(CurrentSink(), std::move(sink));
}

void Log::ResetSink() {
    SetSink(nullptr);
}

std::string_view Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

}  // namespace Engine
