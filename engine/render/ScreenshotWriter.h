// Engine::ScreenshotWriter: encodes and writes screenshots on a thread of its own.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/render/RenderTypes.h"

namespace Engine {

/// Takes a frame's pixels and writes them as a PNG off the frame: encoding a full frame costs
/// more than simulating many, and the frame that asked needs only its copy of the pixels. One
/// thread writes the screenshots in the order they were handed over, each file whole (see
/// ImageFile::SavePng), and logs each outcome as the frame did. Whoever reads a screenshot file
/// calls Wait first; the destructor writes what is still queued before it returns. The thread
/// starts with the first screenshot, so a writer that is never used costs nothing.
class ScreenshotWriter {
public:
    ScreenshotWriter() = default;
    ~ScreenshotWriter();
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

    /// Queues the pixels to be written to the path.
    void Submit(PixelImage pixels, std::filesystem::path path);
    /// Blocks until every screenshot handed over so far is written (or has failed); whether the
    /// last one was written, nullopt when none was ever handed over.
    std::optional<bool> Wait();
    /// Screenshots written or failed so far.
    std::uint64_t Finished() const;

private:
    struct Job {
        PixelImage pixels;
        std::filesystem::path path;
    };

    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // a job was queued, or the writer is to stop
    std::condition_variable idle_;  // the queue ran dry
    std::deque<Job> queue_;
    bool writing_ = false;
    bool stopping_ = false;
    std::uint64_t finished_ = 0;
    std::optional<bool> last_;
    std::thread thread_;
};

}  // namespace Engine
