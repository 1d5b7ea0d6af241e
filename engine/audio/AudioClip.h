#pragma once

#include <string>

#include "engine/audio/AudioBackend.h"

namespace Engine {

/// A sound loaded from data/audio/: its key ("sfx/hit"), its length and the back end's
/// handle. Clips are shared (std::shared_ptr) between the sources that play them and live as
/// long as the audio system that loaded them.
class AudioClip {
public:
    AudioClip(std::string key, AudioClipHandle handle, float lengthSeconds)
        : key_(std::move(key)), handle_(handle), length_(lengthSeconds) {}

    /// The key it was loaded by.
    const std::string& Key() const { return key_; }
    /// Duration in seconds at pitch 1.
    float Length() const { return length_; }
    /// The back end's handle.
    AudioClipHandle Handle() const { return handle_; }

private:
    std::string key_;
    AudioClipHandle handle_;
    float length_;
};

}  // namespace Engine
