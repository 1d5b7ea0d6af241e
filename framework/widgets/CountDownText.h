// CountDownText: a label that counts down to a moment of the game clock.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/values/DateTime.h"

namespace Engine {
class Text;
}

namespace Quarn::UI {

/// Shows, every frame, the time left until a target moment of the game clock in the clock's
/// countdown text ("3h 20m"), optionally inside a format whose {0} takes it ("Resets in {0}").
/// Usually added at run time to an existing label and set up at once. Before Setup the label
/// is left as it is; past the target it keeps showing the clock's text for a negative span.
class CountDownText : public Engine::Component {
public:
    /// The label written (the one on this object when not set).
    Engine::Ref<Engine::Text> m_countDownText;
    /// The format around the countdown; none or empty shows the countdown alone.
    std::optional<std::string> baseStr;
    /// The moment counted down to; empty before Setup.
    std::optional<Framework::DateTime> m_targetTime;

    void OnCreate() override;
    void OnUpdate() override;

    /// Starts counting down to targetTime, shown inside baseStr when it is not empty.
    void Setup(Framework::DateTime targetTime, std::optional<std::string> format);

private:
    bool formatReported_ = false;
};

}  // namespace Quarn::UI
