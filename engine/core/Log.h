// Engine::Log: the developer console with three levels and a replaceable sink.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string_view>
#include <utility>

namespace Engine {

/// Severity of a console line.
enum class LogLevel { Info, Warning, Error };

/// The console log. Messages are fmt-style formatted and handed to one sink; the default sink
/// writes "[info] ...", "[warning] ..." or "[error] ..." lines to stderr. Tests replace the sink
/// (see LogCapture) to assert on what was logged. Safe to call from any thread: the sink is
/// called under a lock, one message at a time.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    /// Logs an informational line.
    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    /// Logs a warning.
    template <class... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    /// Logs an error.
    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    /// Hands an already formatted message to the sink; one longer than 16 KiB is cut there.
    static void Write(LogLevel level, std::string_view message);
    /// Replaces the sink and returns the previous one; an empty sink restores the console.
    static Sink SetSink(Sink sink);
    /// Restores the console sink.
    static void ResetSink();
    /// The text used for a level in console lines: "info", "warning", "error".
    static std::string_view LevelName(LogLevel level);
};

}  // namespace Engine
