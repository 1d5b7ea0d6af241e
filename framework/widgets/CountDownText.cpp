/*
 * Each update recomputes the time left from the game clock, turns it into text, wraps it in the
 * optional format and writes it to the label. Setup supplies the target and format, and updates do
 * nothing until a target and a label are both present.
 */
#include "framework/widgets/CountDownText.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/clock/TimeManager.h"
#include "framework/values/TextFormat.h"

namespace Quarn::UI {

void CountDownText::OnCreate() {
    if (!m_countDownText) {
        m_countDownText = GetSceneObject().GetComponent<Engine::Text>();
    }
}

void CountDownText::Setup(Framework::DateTime targetTime, std::optional<std::string> format) {
    m_targetTime = targetTime;
    baseStr = std::move(format);
    // A new format gets its own chance to be reported.
    formatReported_ = false;
}

void CountDownText::OnUpdate() {
    if (!m_targetTime || !m_countDownText) {
        return;
    }
    const Framework::TimeSpan left = *m_targetTime - Framework::TimeManager::Instance()->GetNow();
    std::string text = Framework::TimeManager::GetCountDownString(left);
    if (baseStr && !baseStr->empty()) {
        try {
            // When Format throws, the assignment never happens, so text still holds the plain
            // countdown.
            text = Framework::TextFormat::Format(*baseStr, {Framework::FormatArg(text)});
        } catch (const std::invalid_argument& error) {
            // A broken localized format still shows the time left rather than nothing.
            if (!formatReported_) {
                Engine::Log::Error("CountDownText: bad format \"{}\": {}", *baseStr, error.what());
                formatReported_ = true;
            }
        }
    }
    // The label is written only when the visible text differs, as most frames give the same
    // string.
    if (m_countDownText->GetText() != text) {
        m_countDownText->SetText(std::move(text));
    }
}

}  // namespace Quarn::UI
