// JsonLinesAnalyticsSink: appends each analytics event as one JSON line to a file.
#include "engine/services/JsonLinesAnalyticsSink.h"

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/services/Json.h"

namespace Engine {

namespace {

// Writes events to an append-only file that stays open for the sink's lifetime. Each event is
// stamped with UTC time and turned into text on the calling thread; only the write, the flush and
// the failure flag are under the mutex. Opening problems stay silent until the first event
// arrives.
std::string UtcTimestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder keeps only the part below one second: 1700000000123 ms leaves 123, and 7 is
    // later padded to ".007Z".
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[40];
    const std::size_t length = std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%S", &parts);
    std::snprintf(text + length, sizeof(text) - length, ".%03dZ", static_cast<int>(millis));
    return text;
}

}  // namespace

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(std::filesystem::path file)
    : file_(std::move(file)) {
    std::error_code code;
    if (file_.has_parent_path()) {
        // The error code overload keeps a failure from throwing; a folder that is still missing
        // then shows up as a null stream_.
        std::filesystem::create_directories(file_.parent_path(), code);
    }
    stream_ = std::fopen(file_.c_str(), "ab");
}

JsonLinesAnalyticsSink::~JsonLinesAnalyticsSink() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
    }
}

void JsonLinesAnalyticsSink::Record(const AnalyticsEvent& event) {
    Json::Document line = Json::Document::object();
    line["time"] = UtcTimestamp();
    line["service"] = event.service;
    line["kind"] = event.kind;
    // Fields follow the three fixed members, and one with the same name as a fixed member replaces
    // its value.
    for (const auto& [key, value] : event.fields) {
        // An init-capture, not the binding itself: clang 14 cannot capture structured bindings.
        std::visit([&line, &name = key](const auto& v) { line[name] = v; }, value);
    }
    std::string text = Json::Compact(line);
    // Line breaks inside values are escaped by the JSON text, so this is the only real one per
    // event.
    text += '\n';

    std::lock_guard lock(mutex_);
    if (stream_ == nullptr) {
        if (!reportedFailure_) {
            reportedFailure_ = true;
            Log::Error("Analytics: cannot open {} for appending; events are dropped",
                       file_.string());
        }
        return;
    }
    if (std::fwrite(text.data(), 1, text.size(), stream_) != text.size() ||
        std::fflush(stream_) != 0) {
        if (!reportedFailure_) {
            reportedFailure_ = true;
            Log::Error("Analytics: writing to {} failed; events may be missing", file_.string());
        }
    }
}

}  // namespace Engine
