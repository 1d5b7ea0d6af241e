// ReportPanel: reports another player to the operators, with a reason and a comment.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/panels/UIPanel.h"

namespace Engine {
class InputField;
class Text;
}  // namespace Engine
namespace Quarn::BuyButton {
class UIBuyButton;
}

namespace Quarn::Lobby {

/// Page 1 picks a reason, page 2 takes a comment of at most 200 characters. Accepted reports
/// are counted per day in the save; the waiting time between two grows with the day's count
/// (10 s, 60 s from 5, 120 s from 10, 600 s from 20). The time of the last accepted report is
/// kept only for the app run, so the first report after a start is always accepted.
class ReportPanel : public UI::UIPanel {
public:
    static constexpr int MaxNameLength = 200;

    Engine::Ref<Engine::SceneObject> m_P1;
    Engine::Ref<Engine::SceneObject> m_P2;
    Engine::Ref<Engine::Text> m_ReportType;
    Engine::Ref<Engine::InputField> m_CommentInput;
    Engine::Ref<BuyButton::UIBuyButton> m_submitButton;
    Engine::Ref<BuyButton::UIBuyButton> m_cancelButton;
    Engine::Ref<Engine::Text> m_maxChar;

    /// Who reports whom (from the leaderboard row).
    void Setup(std::string v) { m_playerInfo = std::move(v); }
    void OnReportReason(const std::string& reason);
    void OnInputChanged(const std::string& input);
    void Submit();

    const std::string& PlayerInfo() const { return m_playerInfo; }
    /// The seconds to wait after the day's count-th report.
    static int WaitSeconds(int count);
    /// Forgets the last report time, as an app start does (tests).
    static void ResetLastReportTime() { m_lastReportTime = -9999.0; }

    void OnStart() override;

protected:
    void OnOpenPanel() override;

private:
    double GameSeconds() const;

    std::string m_playerInfo;
    std::string m_reason;
    std::string m_comment;
    static inline double m_lastReportTime = -9999.0;
};

}  // namespace Quarn::Lobby
