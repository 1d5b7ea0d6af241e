// LobbyStepStoreReview: asks once per account for a store review.
#pragma once

#include <functional>
#include <memory>

#include "engine/services/StoreReview.h"
#include "lobby/startup/LobbyStepBase.h"

namespace Engine {
class Browser;
}

namespace Quarn::Lobby {

/// Once the player has come 40 levels into "Normal" (and the remote switch allows it), records
/// "AppReview" and asks the platform for its review prompt; when the request fails at once, a
/// dialog offers the store page instead. The attempt is made once per account.
class LobbyStepStoreReview : public LobbyStepBase {
public:
    static constexpr const char* appReviewKey = "AppReview";
    /// The first chapter's best distance that asks for the review; a first chapter shorter than
    /// this asks once it is finished.
    static constexpr int kReviewDistance = 40;
    /// Makes the platform's review service (the desktop stand-in unless replaced).
    static inline std::function<std::unique_ptr<Engine::StoreReview>()> MakeReviewService = [] {
        return std::make_unique<Engine::StoreReview>();
    };

    /// The browser opens the store page when the platform's prompt cannot be shown (none: the
    /// page is not opened).
    explicit LobbyStepStoreReview(Engine::Browser* browser = nullptr) : browser_(browser) {}

    Engine::Task<void> Execute(Engine::CancellationToken token) override;
    const char* Name() const override { return "LobbyStepStoreReview"; }

    /// Opens the configuration's store page in browser, when it is an http or https link.
    static void OpenStorePage(Engine::Browser* browser);

private:
    Engine::Browser* browser_ = nullptr;
    std::unique_ptr<Engine::StoreReview> _reviewManager;
    bool _playReviewInfo = false;
};

}  // namespace Quarn::Lobby
