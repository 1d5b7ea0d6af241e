// ChallengeItem: one card of the challenge page (the tower or a daily challenge).
#include "lobby/challenge/ChallengeItem.h"

#include <fmt/format.h>

#include "framework/events/BusEvents.h"
#include "framework/text/QuarnLocalization.h"

namespace Quarn::Lobby {

// Fills a card's labels from values the caller passes in and, when the card is pressed, sends its
// stored id over the bus. A setup call has to come first, since that is what stores the id.
void ChallengeItem::SetupDaily(const std::string& id, int difficulty, long long remainTimes) {
    challengeId = id;
    if (Engine::Text* text = difficultyText.Get()) {
        text->SetText(fmt::format("{}", difficulty));
    }
    if (Engine::Text* text = remainingTimesText.Get()) {
        text->SetText(fmt::format("{}", remainTimes));
    }
}

// Leaves the remaining-times label untouched, unlike the daily setup.
void ChallengeItem::Setup(const std::string& id, int progress) {
    challengeId = id;
    if (Engine::Text* text = difficultyText.Get()) {
        text->SetText(fmt::format(
            "{}: {}", Localization::QuarnLocalization::Get("Challenge_Progress"), progress));
    }
}

void ChallengeItem::OnClickChallenge() {
    Bus::Send<Bus::OnClickChallenge>(challengeId);
}

}  // namespace Quarn::Lobby
