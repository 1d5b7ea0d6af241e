// RepeatButton: a button that clicks while it is held down.
#pragma once

#include <memory>
#include <optional>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/ui/widgets/Button.h"

namespace Quarn::Extensions {

/// For steppers and the like: a press raises onClick at once, again after firstWaitTime and
/// then every repeatRate seconds while the press is held (at most once a frame); the ordinary
/// click on release does nothing. It counts game time, so holding does not repeat while the
/// time scale is 0. The repeats are raised whatever the interactable state.
class RepeatButton : public Engine::Button {
public:
    /// Seconds between repeats.
    float repeatRate = 0.08f;
    /// Seconds from the press to the first repeat.
    float firstWaitTime = 0.45f;
    /// Whether a press is held.
    bool isPressed = false;
    /// Game time of the next repeat.
    double nextPressTime = 0.0;

    void OnPointerClick(Engine::PointerEventData& data) override;
    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnDestroy() override;

    /// Whether the press routine runs.
    bool IsRepeating() const { return pressCoroutine.has_value() && !pressCoroutine->IsDone(); }

private:
    static Engine::Task<void> PressRoutine(Engine::Ref<RepeatButton> self,
                                           Engine::CancellationToken token);
    void StopRoutine();

    std::optional<Engine::Task<void>> pressCoroutine;
    std::unique_ptr<Engine::CancellationSource> pressCancel_;
};

}  // namespace Quarn::Extensions
