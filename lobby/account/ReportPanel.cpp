// ReportPanel: reports another player to the operators, with a reason and a comment.
#include "lobby/account/ReportPanel.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/InputField.h"
#include "framework/buybuttons/BuyButtonSetting.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "lobby/account/AccountText.h"

namespace Quarn::Lobby {
namespace {

using Localization::QuarnLocalization;

/// Line breaks become the two characters backslash and n, so the report stays one line.
std::string OneLine(const std::string& text) {
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The '\r' of a "\r\n" pair is dropped and its '\n' writes the escape, so one Windows line
        // break gives one escape and not two. A lone '\r' is escaped like a '\n'.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        if (text[i] == '\n' || text[i] == '\r') {
            line += "\\n";
        } else {
            line += text[i];
        }
    }
    return line;
}

std::size_t CodePoints(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text) {
        // Continuation bytes add nothing, so a two-byte "é" counts as 1.
        count += (c & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

}  // namespace

// The count is of reports already accepted today: the sixth report finds a count of 5 and is the
// first to need 60 seconds.
int ReportPanel::WaitSeconds(int count) {
    if (count < 5) {
        return 10;
    }
    if (count < 10) {
        return 60;
    }
    return count < 20 ? 120 : 600;
}

double ReportPanel::GameSeconds() const {
    return GetWorld().GetTime().time;
}

// Wires the input and the two buttons once; what must be fresh for each report is reset in
// OnOpenPanel.
void ReportPanel::OnStart() {
    if (Engine::InputField* input = m_CommentInput.Get()) {
        input->SetCharacterLimit(MaxNameLength);
        Engine::Ref<ReportPanel> self = this;
        input->onValueChanged.Add([self](const std::string& text) {
            if (ReportPanel* live = self.Get()) {
                live->OnInputChanged(text);
            }
        });
    }
    Engine::Ref<ReportPanel> self = this;
    if (BuyButton::UIBuyButton* cancel = m_cancelButton.Get()) {
        cancel->Setup(BuyButton::BuyButtonSetting(
            QuarnLocalization::Get("Common_Cancel"),
            [self] {
                if (ReportPanel* live = self.Get()) {
                    live->ClosePanel();
                }
            },
            BuyButton::ButtonColor::Red));
    }
    if (BuyButton::UIBuyButton* submit = m_submitButton.Get()) {
        submit->Setup(BuyButton::BuyButtonSetting(
            QuarnLocalization::Get("Common_Submit"),
            [self] {
                if (ReportPanel* live = self.Get()) {
                    live->Submit();
                }
            },
            BuyButton::ButtonColor::Yellow));
    }
}

// Goes back to page 1 and drops the last reason and comment. The player info is left alone, so a
// Setup made before the opening still holds.
void ReportPanel::OnOpenPanel() {
    if (Engine::SceneObject* page = m_P1.Get()) {
        page->SetActive(true);
    }
    if (Engine::SceneObject* page = m_P2.Get()) {
        page->SetActive(false);
    }
    m_reason.clear();
    // Cleared directly, so it is empty even when there is no input field.
    m_comment.clear();
    if (Engine::InputField* input = m_CommentInput.Get()) {
        input->SetText("");
    }
}

// The reason is used twice: as the tag in the sent report and as the end of a text key. A new
// reason therefore needs a "Report_Type_" text of its own.
void ReportPanel::OnReportReason(const std::string& reason) {
    m_reason = reason;
    if (Engine::SceneObject* page = m_P1.Get()) {
        page->SetActive(false);
    }
    if (Engine::SceneObject* page = m_P2.Get()) {
        page->SetActive(true);
    }
    if (Engine::Text* type = m_ReportType.Get()) {
        type->SetText(QuarnLocalization::Get("Report_Type") + " " +
                      QuarnLocalization::Get("Report_Type_" + reason));
    }
}

// Keeps the copy of the comment that Submit sends, so the field itself is not read again.
void ReportPanel::OnInputChanged(const std::string& input) {
    m_comment = input;
    if (Engine::Text* counter = m_maxChar.Get()) {
        counter->SetText(fmt::format("({}/{})", CodePoints(input), MaxNameLength));
    }
}

// A refusal returns before anything is changed: the count, the time and the open panel with its
// text stay as they were, and the player can submit again later.
void ReportPanel::Submit() {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    const int count =
        save != nullptr ? save->DailyLimitPurchaseTimes.GetValueOrDefault("Report") : 0;
    const int wait = WaitSeconds(count);
    const double now = GameSeconds();
    // With a count of 5, a last report at 100 and now at 157.5, 57.5 seconds are under 60; the
    // remaining 2.5 is shown as 2. The starting value of -9999 lies further back than the longest
    // wait, so it blocks nothing.
    if (now - m_lastReportTime < wait) {
        const double left = std::nearbyint(wait - (now - m_lastReportTime));  // halves to even
        Bus::Send<Bus::Toast>(fmt::format(fmt::runtime(QuarnLocalization::Get("Report_Freq")),
                                          static_cast<long long>(left)));
        return;
    }
    // Without a save the report still goes out, but is not counted.
    if (save != nullptr) {
        save->DailyLimitPurchaseTimes.Set("Report", count + 1);
    }
    // Static, so the wait also holds when another instance of the panel is used.
    m_lastReportTime = now;
    // Trim must run before OneLine: afterwards a trailing line break would already be a backslash
    // and an n, which Trim does not remove.
    Bus::Send<Bus::NotifyDiscord_Report>("[Report][" + m_reason + "] " + m_playerInfo +
                                         ";Msg:" + OneLine(Trim(m_comment)));
    Bus::Send<Bus::Toast>(QuarnLocalization::Get("Report_Result"));
    ClosePanel();
}

}  // namespace Quarn::Lobby
