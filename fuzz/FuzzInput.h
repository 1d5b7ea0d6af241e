// FuzzInput: the fuzzer's bytes as the text or datagram a reader is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"

namespace Quarn::Fuzz {

/// The input as text; readers take any bytes, so nothing is filtered.
inline std::string_view TextOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Drops console lines: readers report every damaged value, and millions of inputs would bury
/// the fuzzer's own report. QUARN_FUZZ_CONSOLE=1 keeps them, to see what a finding printed.
inline void QuietConsole() {
    const char* keep = std::getenv("QUARN_FUZZ_CONSOLE");
    if (keep == nullptr || std::string_view(keep) != "1") {
        Engine::Log::SetSink([](Engine::LogLevel, std::string_view) {});
    }
}

/// Ends the run as a finding: a broken promise of a reader (not a crash the sanitizers see)
/// still has to stop the fuzzer and keep the input.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    std::abort();
}

}  // namespace Quarn::Fuzz
