// RankItem: one row of a leaderboard, with its report button.
#include "lobby/leaderboard/RankItem.h"

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "lobby/account/AccountText.h"

namespace Quarn::UI {

// Fills the labels of one leaderboard row and, on demand, sends a bus event that reports the row's
// player. Setup keeps the name and id unescaped, and Report later joins them with the name and id
// from the current save, so Setup has to run first for the report to name anyone. Escaping happens
// only on the way into a label or the report text; the rank goes to its label as given.
void RankItem::Setup(const std::string& rank, const std::string& playerName,
                     const std::string& userID, const std::string& progress) {
    m_shownName = playerName;
    m_userID = userID;
    if (Engine::Text* label = m_playerRank.Get()) {
        label->SetText(rank);
    }
    if (Engine::Text* label = m_playerName.Get()) {
        label->SetText(Lobby::EscapeRichText(playerName));
    }
    if (Engine::Text* label = m_playerProgress.Get()) {
        label->SetText(Lobby::EscapeRichText(progress));
    }
}

std::string RankItem::ReportText(const std::string& reporterName, const std::string& reporterId,
                                 const std::string& reportedName, const std::string& reportedId) {
    using Lobby::EscapeRichText;
    return fmt::format("Player {}({}) report player {}({}).", EscapeRichText(reporterName),
                       EscapeRichText(reporterId), EscapeRichText(reportedName),
                       EscapeRichText(reportedId));
}

void RankItem::Report() {
    std::string name;
    std::string id;
    // Without a current save the reporter's parts stay empty: a row for Bo with id 7 gives "Player
    // () report player Bo(7)."
    if (const Common::GameSave* save = Common::GameSaveManager::CurrentSave()) {
        name = save->PlayerName.Value().value_or("");
        id = save->UserID.Value().value_or("");
    }
    Bus::Send<Bus::OpenReportPanel>(ReportText(name, id, m_shownName, m_userID));
}

}  // namespace Quarn::UI
