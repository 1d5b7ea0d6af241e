// RunSoundHook: the slot through which the run hooks its events to the in-run sounds.
#pragma once

#include <memory>
#include <optional>

namespace Quarn::Audio {

class AudioManager;

/// The run's side of the in-run sounds: while it lives, the run's and the hero's events sound
/// through the manager's entry points; destroying it removes every hook.
class RunSoundHook {
public:
    virtual ~RunSoundHook() = default;
    /// Whether the hero's own events are hooked (the hero has spawned and the run goes on).
    virtual bool HeroHooked() const = 0;
};

/// What the audio manager asks of the run. The run fills it in at start-up (run/RunEntry.cpp),
/// so that the manager plays the run's sounds without knowing the run; without a run linked in
/// there is no in-run sound.
struct RunSounds {
    /// Hooks the running game's events to the manager; null when no run is going.
    std::unique_ptr<RunSoundHook> (*hook)(AudioManager& manager) = nullptr;
    /// The mode of the running game, for its music; none when no run is going.
    std::optional<int> (*runningMode)() = nullptr;

    /// Called once by the run at start-up.
    static void Provide(const RunSounds& sounds);
    /// What the run provided (all null without a run).
    static const RunSounds& Provided();
};

}  // namespace Quarn::Audio
