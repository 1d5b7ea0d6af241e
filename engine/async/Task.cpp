#include "engine/async/Task.h"

#include "engine/async/Cancellation.h"
#include "engine/core/Log.h"

namespace Engine {
namespace detail {

const CancellationToken*& CurrentOwner() noexcept {
    thread_local const CancellationToken* current = nullptr;
    return current;
}

bool IsCancellation(std::exception_ptr error) noexcept {
    if (!error) {
        return false;
    }
    try {
        std::rethrow_exception(error);
    } catch (const OperationCancelled&) {
        return true;
    } catch (...) {
        return false;
    }
}

void ReportUnobservedException(std::exception_ptr error) noexcept {
    if (!error) {
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const OperationCancelled&) {
        // Cancellation is how tasks are stopped; it is not a failure.
    } catch (const std::exception& e) {
        Log::Error("Unobserved task exception: {}", e.what());
    } catch (...) {
        Log::Error("Unobserved task exception of unknown type");
    }
}

}  // namespace detail

Task<void> CompletedTask() {
    co_return;
}

}  // namespace Engine
