// TimeScaleListener: announces pauses, resumptions and speed changes of the game clock.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "framework/singletons/GlobalSingleton.h"

namespace Quarn::Main {

/// Watches the world's time scale on the real clock, every checkInterval seconds, and tells
/// its listeners when it changed: OnTimePause when it became 0, OnTimeUnpause when it became
/// any other value (also from one speed to another), then OnTimeScaleUpdate with the new value.
/// A change undone within one interval is not seen. App-wide; created on first use (normally by
/// the audio manager's start).
///
/// A listener that throws ends the monitoring for the rest of the app run (logged): the events
/// are meant for sound and similar reactions that must not fail.
class TimeScaleListener : public Framework::GlobalSingleton<TimeScaleListener> {
public:
    /// The time scale seen last.
    float lastTimeScale = 1.0f;
    /// Raised when the time scale became 0.
    Engine::Event<> OnTimePause;
    /// Raised when the time scale became a value other than 0.
    Engine::Event<> OnTimeUnpause;
    /// Raised after either of the two with the new time scale.
    Engine::Event<float> OnTimeScaleUpdate;
    /// Real seconds between two looks at the time scale.
    float checkInterval = 0.1f;

    /// Records the current time scale and starts the monitoring loop.
    void OnStart() override;
    /// Whether the monitoring loop is still running.
    bool IsMonitoring() const { return !loop_.IsDone(); }

private:
    Engine::Task<void> Monitor(Engine::CancellationToken token);

    Engine::Task<void> loop_;
};

}  // namespace Quarn::Main
