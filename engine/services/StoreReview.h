// StoreReview: the in-app store review prompt (request, then launch).
#pragma once

#include <functional>
#include <string>

namespace Engine {

/// The store's in-app review prompt, in its two steps: request a review flow, then launch it.
/// Each step reports through its callback, with an error text when it failed, so the caller can
/// fall back to opening the store page. There is no store on the desktop: this stand-in logs the
/// prompt and succeeds, unless it was built unavailable (tests of the fallback). Callbacks run
/// before the call returns. Main thread only.
class StoreReview {
public:
    /// The outcome of one step: ok, or an error text.
    struct Result {
        bool ok = false;
        std::string error;
    };
    using Callback = std::function<void(const Result&)>;

    /// A prompt that works, or one that fails every request with unavailableError.
    explicit StoreReview(bool available = true,
                         std::string unavailableError = "in-app review is not available");

    /// Asks the store for a review flow; done gets ok or the error.
    void RequestReview(Callback done);
    /// Shows the review flow from a successful request; done gets ok or the error (also when no
    /// request succeeded first).
    void LaunchReview(Callback done);
    /// How many prompts were shown.
    int PromptsShown() const { return promptsShown_; }

private:
    bool available_;
    std::string unavailableError_;
    bool requested_ = false;
    int promptsShown_ = 0;
};

}  // namespace Engine
