// RunSoundHook: the slot the run fills.
#include "framework/audio/RunSoundHook.h"

namespace Quarn::Audio {

namespace {

RunSounds& Slot() {
    static RunSounds sounds;
    return sounds;
}

}  // namespace

void RunSounds::Provide(const RunSounds& sounds) {
    Slot() = sounds;
}

const RunSounds& RunSounds::Provided() {
    return Slot();
}

}  // namespace Quarn::Audio
