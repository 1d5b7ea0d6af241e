// JsonLinesAnalyticsSink: appends each analytics event as one JSON line to a file.
#pragma once

#include <cstdio>
#include <filesystem>
#include <mutex>

#include "engine/services/AnalyticsSink.h"

namespace Engine {

/// A sink that appends one compact JSON object per event to a file, e.g.
/// `{"time":"2026-12-27T13:40:00.123Z","service":"design","kind":"design","event_id":"EnterLobby"}`.
/// Each line is written and flushed whole, so a crash loses at most the event being written and
/// never leaves a half line in the middle of the file. A file that cannot be opened is reported
/// once on the console; events are then dropped.
class JsonLinesAnalyticsSink : public AnalyticsSink {
public:
    /// Appends to file (created, with its folder, when missing).
    explicit JsonLinesAnalyticsSink(std::filesystem::path file);
    ~JsonLinesAnalyticsSink() override;
    JsonLinesAnalyticsSink(const JsonLinesAnalyticsSink&) = delete;
    JsonLinesAnalyticsSink& operator=(const JsonLinesAnalyticsSink&) = delete;

    /// Appends the event as one line.
    void Record(const AnalyticsEvent& event) override;
    /// The file written to.
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    std::mutex mutex_;
    std::FILE* stream_ = nullptr;
    bool reportedFailure_ = false;
};

}  // namespace Engine
