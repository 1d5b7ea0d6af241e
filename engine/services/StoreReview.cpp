// StoreReview: the in-app store review prompt (request, then launch).
#include "engine/services/StoreReview.h"

#include <utility>

#include "engine/core/Log.h"

namespace Engine {

// Links the two steps through `requested_`, which a successful request sets and a launch uses up.
StoreReview::StoreReview(bool available, std::string unavailableError)
    : available_(available), unavailableError_(std::move(unavailableError)) {}

void StoreReview::RequestReview(Callback done) {
    Result result;
    if (available_) {
        // A flag, not a count: two requests in a row still allow one launch.
        requested_ = true;
        result.ok = true;
    } else {
        result.error = unavailableError_;
        Log::Warning("Store review: request failed: {}", result.error);
    }
    if (done) {
        done(result);
    }
}

void StoreReview::LaunchReview(Callback done) {
    Result result;
    if (!requested_) {
        result.error = available_ ? "no review flow was requested" : unavailableError_;
        Log::Warning("Store review: launch failed: {}", result.error);
    } else {
        // Cleared before `done` runs, so each prompt needs its own request: after request, launch,
        // launch, `promptsShown_` is 1 and the second launch reports an error.
        requested_ = false;
        ++promptsShown_;
        result.ok = true;
        Log::Info("Store review: the review prompt was shown");
    }
    if (done) {
        done(result);
    }
}

}  // namespace Engine
