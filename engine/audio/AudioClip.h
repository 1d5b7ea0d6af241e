#pragma once

#include <functional>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace Engine {

/// A sound loaded from data/audio/: its key ("sfx/hit"), its length and the back end's
/// handle. Clips are shared (std::shared_ptr) between the sources that play them and live as
/// long as the audio system that loaded them.
///
/// A clip can also be made with a loader, for long sounds (music) that most runs of the app
/// never play: it is decoded when its handle or length is first asked for, so only the tracks
/// that play cost their decoding. A loader that fails leaves handle 0 (nothing plays).
/// Main thread only.
class AudioClip {
public:
    /// Decodes the clip and gives its handle (0 when it cannot) and length.
    using Loader = std::function<AudioClipHandle(float& lengthSeconds)>;

    AudioClip(std::string key, AudioClipHandle handle, float lengthSeconds)
        : key_(std::move(key)), handle_(handle), length_(lengthSeconds) {}
    /// A clip decoded on first use.
    AudioClip(std::string key, Loader loader) : key_(std::move(key)), loader_(std::move(loader)) {}

    /// The key it was loaded by.
    const std::string& Key() const { return key_; }
    /// Duration in seconds at pitch 1.
    float Length() const {
        Load();
        return length_;
    }
    /// The back end's handle.
    AudioClipHandle Handle() const {
        Load();
        return handle_;
    }
    /// Whether it has been decoded (or tried to be).
    bool Loaded() const { return !loader_; }

private:
    void Load() const {
        if (loader_) {
            const Loader loader = std::move(loader_);
            loader_ = nullptr;
            handle_ = loader(length_);
        }
    }

    std::string key_;
    mutable Loader loader_;
    mutable AudioClipHandle handle_ = 0;
    mutable float length_ = 0.0f;
};

}  // namespace Engine
