// Counts the work of the run's frames on the scripted player's winning road (seed 7, as the
// chapter benchmark plays it): the allocations of each undrawn run frame after the run's
// start-up, and, run under callgrind (bench/autoplay/count-frame-work.sh), the instructions of
// those frames alone: collection is switched on around each of them. Instruction counts do not
// depend on the machine's speed or load, so a change's effect on a frame reads the same anywhere.
// To find where the heaviest frames allocate, COUNT_FRAME_WORK_LIST=FILE writes each undrawn
// frame's number and main-thread allocations there, and COUNT_FRAME_WORK_ONLY=FILE (numbers, one
// a line) collects only those frames; the road is seeded, so its frames are the same each run
// (bench/engine_core/allocation-sites.sh does both).
#include <valgrind/callgrind.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <unordered_set>
#include <vector>

#include "app/autoplay/AutoplayRoad.h"
#include "bench/autoplay/BenchRoad.h"

namespace {

// Every operator new of the program counts here: of the main thread (the frame's own work) and
// of all threads (the frame's work handed to the writer, the screenshots' and the server's).
thread_local std::uint64_t threadAllocations = 0;
std::atomic<std::uint64_t> allAllocations{0};

void* Allocate(std::size_t size) {
    ++threadAllocations;
    allAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    ++threadAllocations;
    allAllocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    return std::aligned_alloc(align, (std::max<std::size_t>(size, 1) + align - 1) / align * align);
}

void* OrThrow(void* allocated) {
    if (allocated == nullptr) {
        throw std::bad_alloc();
    }
    return allocated;
}

struct Figures {
    double mean = 0.0;
    std::uint64_t p99 = 0;
    std::uint64_t worst = 0;
};

Figures Summarise(std::vector<std::uint64_t> counts) {
    Figures figures;
    if (counts.empty()) {
        return figures;
    }
    std::uint64_t total = 0;
    for (const std::uint64_t count : counts) {
        total += count;
    }
    figures.mean = static_cast<double>(total) / static_cast<double>(counts.size());
    std::sort(counts.begin(), counts.end());
    figures.p99 = counts[std::min(counts.size() - 1, counts.size() * 99 / 100)];
    figures.worst = counts.back();
    return figures;
}

}  // namespace

void* operator new(std::size_t size) {
    return OrThrow(Allocate(size));
}
void* operator new[](std::size_t size) {
    return OrThrow(Allocate(size));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return OrThrow(AllocateAligned(size, alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return OrThrow(AllocateAligned(size, alignment));
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}

int main() {
    Quarn::Bench::Server();
    Quarn::Bench::FreshHome home;
    Quarn::Autoplay::RoadOptions options;
    options.seed = 7;
    options.player.outcome = Quarn::Autoplay::Outcome::Win;
    options.player.screenshots = home.Path() / "screenshots";

    std::vector<std::uint64_t> mainThread;
    std::vector<std::uint64_t> allThreads;
    mainThread.reserve(static_cast<std::size_t>(options.frameBudget));
    allThreads.reserve(static_cast<std::size_t>(options.frameBudget));
    std::uint64_t collected = 0;
    std::uint64_t mainBefore = 0;
    std::uint64_t allBefore = 0;
    bool collecting = false;
    std::uint64_t frame = 0;  // the run frame's number, from 1
    const char* onlyPath = std::getenv("COUNT_FRAME_WORK_ONLY");
    std::unordered_set<std::uint64_t> only;
    if (onlyPath != nullptr) {
        std::ifstream in(onlyPath);
        for (std::uint64_t number = 0; in >> number;) {
            only.insert(number);
        }
    }
    const char* listPath = std::getenv("COUNT_FRAME_WORK_LIST");
    std::vector<std::uint64_t> listed;  // the undrawn frames' numbers, beside mainThread
    options.runFrameProbe.begin = [&] {
        ++frame;
        mainBefore = threadAllocations;
        allBefore = allAllocations.load(std::memory_order_relaxed);
        if (onlyPath == nullptr || only.count(frame) != 0) {
            CALLGRIND_TOGGLE_COLLECT;
            collecting = true;
        }
    };
    // A drawn frame's software drawing is no part of a run frame's work: the rest of it is
    // not collected (its player's step is).
    options.runFrameProbe.drawing = [&] {
        if (collecting) {
            CALLGRIND_TOGGLE_COLLECT;
            collecting = false;
        }
    };
    options.runFrameProbe.end = [&](bool counts) {
        if (collecting) {
            CALLGRIND_TOGGLE_COLLECT;
            collecting = false;
            ++collected;
        }
        const std::uint64_t main = threadAllocations - mainBefore;
        const std::uint64_t all = allAllocations.load(std::memory_order_relaxed) - allBefore;
        if (counts) {
            mainThread.push_back(main);
            allThreads.push_back(all);
            listed.push_back(frame);
        }
    };
    const Quarn::Autoplay::RoadResult result = Quarn::Autoplay::PlayRoad(options);
    if (!result.failure.empty()) {
        std::fprintf(stderr, "count-frame-work: the road failed: %s\n", result.failure.c_str());
        return 1;
    }
    if (listPath != nullptr) {
        std::ofstream out(listPath);
        for (std::size_t k = 0; k < listed.size(); ++k) {
            out << listed[k] << ' ' << mainThread[k] << '\n';
        }
    }
    const Figures main = Summarise(mainThread);
    const Figures all = Summarise(allThreads);
    std::printf("count-frame-work: run frames collected %llu, undrawn %zu\n",
                static_cast<unsigned long long>(collected), mainThread.size());
    std::printf(
        "count-frame-work: allocations per undrawn run frame, main thread: mean %.2f, p99 %llu, "
        "worst %llu\n",
        main.mean, static_cast<unsigned long long>(main.p99),
        static_cast<unsigned long long>(main.worst));
    std::printf(
        "count-frame-work: allocations per undrawn run frame, all threads: mean %.2f, p99 %llu, "
        "worst %llu\n",
        all.mean, static_cast<unsigned long long>(all.p99),
        static_cast<unsigned long long>(all.worst));
    return 0;
}
