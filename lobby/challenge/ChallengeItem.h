// ChallengeItem: one card of the challenge page (the tower or a daily challenge).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Quarn::Lobby {

/// Shows one challenge's level (and, for a daily challenge, its tickets) and asks the hub for
/// the challenge's panel when pressed ("OnClickChallenge" [id]).
class ChallengeItem : public Engine::Component {
public:
    Engine::Ref<Engine::Text> difficultyText;
    Engine::Ref<Engine::Text> remainingTimesText;
    /// The tower rank's label; nothing writes it.
    Engine::Ref<Engine::Text> rankText;
    std::string challengeId;

    /// A daily challenge: its next level and its tickets.
    void SetupDaily(const std::string& id, int difficulty, long long remainTimes);
    /// The tower: "{progress text}: {level}".
    void Setup(const std::string& id, int progress);
    /// The card's press.
    void OnClickChallenge();
};

}  // namespace Quarn::Lobby
