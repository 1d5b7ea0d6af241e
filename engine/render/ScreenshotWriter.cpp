/*
 * Passes images from the calling thread to one worker through a queue guarded by mutex_. Submit
 * queues a job and starts the worker on first use, Run writes the jobs one by one, and Wait sleeps
 * until none is left. The lock is released while a file is encoded, so Submit need not wait for
 * it.
 */
#include "engine/render/ScreenshotWriter.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"

namespace Engine {

ScreenshotWriter::~ScreenshotWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void ScreenshotWriter::Submit(PixelImage pixels, std::filesystem::path path) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(Job{std::move(pixels), std::move(path)});
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { Run(); });
        }
    }
    wake_.notify_one();
}

std::optional<bool> ScreenshotWriter::Wait() {
    std::unique_lock lock(mutex_);
    // The job being written has already left the queue, so an empty queue alone does not mean its
    // file is finished.
    idle_.wait(lock, [this] { return queue_.empty() && !writing_; });
    return last_;
}

std::uint64_t ScreenshotWriter::Finished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

void ScreenshotWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Stopping still writes what was handed over: a quit must not lose the last screenshot.
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // The wait ends with an empty queue only when stopping_ is set.
        if (queue_.empty()) {
            return;
        }
        Job job = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        lock.unlock();

        std::string error;
        const bool ok = ImageFile::SavePng(job.pixels, job.path, &error);
        if (ok) {
            Log::Info("render: screenshot saved to {}", job.path.string());
        } else {
            Log::Error("render: screenshot {} not saved: {}", job.path.string(), error);
        }

        lock.lock();
        writing_ = false;
        last_ = ok;
        ++finished_;
        if (queue_.empty()) {
            idle_.notify_all();
        }
    }
}

}  // namespace Engine
