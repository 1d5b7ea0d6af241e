// RankItem: one row of a leaderboard, with its report button.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Text;
}

namespace Quarn::UI {

/// Shows a rank, a name and a progress. The name comes from the server, so it is shown with
/// every tag opener defused; the report names the row's player as shown.
class RankItem : public Engine::Component {
public:
    Engine::Ref<Engine::Text> m_playerName;
    Engine::Ref<Engine::Text> m_playerRank;
    Engine::Ref<Engine::Text> m_playerProgress;
    std::string m_userID;

    void Setup(const std::string& rank, const std::string& playerName, const std::string& userID,
               const std::string& progress);
    /// Sends "OpenReportPanel" with who reports whom.
    void Report();

    /// "Player {0}({1}) report player {2}({3})." with the reporter and the reported player,
    /// every part defused, since the text reaches the operators' chat as it stands.
    static std::string ReportText(const std::string& reporterName, const std::string& reporterId,
                                  const std::string& reportedName, const std::string& reportedId);

private:
    std::string m_shownName;
};

}  // namespace Quarn::UI
