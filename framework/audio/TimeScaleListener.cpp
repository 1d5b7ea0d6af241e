#include "framework/audio/TimeScaleListener.h"

#include <exception>

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Quarn::Main {

void TimeScaleListener::OnStart() {
    if (IsDestroyed()) {
        return;  // a duplicate about to go
    }
    lastTimeScale = GetWorld().GetTime().timeScale;
    loop_ = Monitor(DestroyToken());
}

Engine::Task<void> TimeScaleListener::Monitor(Engine::CancellationToken token) {
    // The loop runs until the object dies (the quiet wait then ends the task) or until a
    // listener throws, which ends it for good.
    while (true) {
        auto tick = Engine::Delay(checkInterval, Engine::TimeMode::Unscaled, token).Quietly();
        if (!co_await tick) {
            co_return;
        }
        const float scale = GetWorld().GetTime().timeScale;
        if (scale == lastTimeScale) {
            continue;
        }
        lastTimeScale = scale;
        try {
            if (scale != 0.0f) {
                OnTimeUnpause.Invoke();
            } else {
                OnTimePause.Invoke();
            }
            OnTimeScaleUpdate.Invoke(scale);
        } catch (const std::exception& error) {
            Engine::Log::Error("TimeScaleListener: a listener failed, time-scale events stop: {}",
                               error.what());
            co_return;
        } catch (...) {
            Engine::Log::Error("TimeScaleListener: a listener failed, time-scale events stop");
            co_return;
        }
    }
}

}  // namespace Quarn::Main
