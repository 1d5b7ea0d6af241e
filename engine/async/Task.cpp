#include "engine/async/Task.h"

#include <typeinfo>

#include "engine/async/Cancellation.h"
#include "engine/core/Log.h"

namespace Engine {
namespace detail {
namespace {

// Whether the exception is an OperationCancelled itself, told without a second throw (a type
// derived from it, or another standard library, takes the catch).
bool IsPlainCancellation(const std::exception_ptr& error) noexcept {
#if defined(__GLIBCXX__)
    const std::type_info* type = error.__cxa_exception_type();
    return type != nullptr && *type == typeid(OperationCancelled);
#else
    (void)error;
    return false;
#endif
}

}  // namespace

const CancellationToken*& CurrentOwner() noexcept {
    thread_local const CancellationToken* current = nullptr;
    return current;
}

bool IsCancellation(std::exception_ptr error) noexcept {
    if (!error) {
        return false;
    }
    if (IsPlainCancellation(error)) {
        return true;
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
    if (!error || IsPlainCancellation(error)) {
        return;  // cancellation is how tasks are stopped; it is not a failure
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
