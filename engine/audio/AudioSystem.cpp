/*
 * Owns a world's back end, clips and mixers, and keeps the list of enabled sources. GetClip finds
 * a file by key and caches the clip, decoding it at once or on first use, and remembers keys that
 * failed. Handles belong to the back end that issued them, so SetBackend stops the sources and
 * drops the clips before swapping it. OnUpdate advances the back end each frame, then refreshes
 * sources whose mixer has changed.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <system_error>

#include "engine/assets/AssetKey.h"
#include "engine/assets/DataFolder.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {

AudioSystem& AudioSystem::Of(World& world) {
    return world.Systems().Get<AudioSystem>();
}

AudioSystem& AudioSystem::CreateIn(World& world) {
    auto& system = world.Systems().CreateHost("[Audio]").AddComponent<AudioSystem>();
    if (const DataFolder* data = world.Systems().Find<DataFolder>()) {
        system.SetAudioFolder(data->Sub("audio"));
    }
    return system;
}

AudioSystem& AudioSystem::Install(World& world, std::unique_ptr<AudioBackend> backend) {
    AudioSystem& system = Of(world);
    system.SetBackend(std::move(backend));
    return system;
}

std::unique_ptr<AudioBackend> AudioSystem::CreateDefaultBackend() {
    auto sdl = std::make_unique<SdlMixerAudioBackend>();
    // Only an open device is worth keeping; the null back end still tracks voices, so callers run
    // the same way without sound.
    if (sdl->IsDeviceOpen()) {
        return sdl;
    }
    Log::Warning("[Audio] continuing without sound");
    return std::make_unique<NullAudioBackend>();
}

AudioSystem::AudioSystem() = default;

AudioSystem::~AudioSystem() {
    GetWorld().Systems().Remove<AudioSystem>(*this);
    // Sources may outlive the system. Nulling system_ keeps their later Stop and Unregister calls
    // away from it, and their handles mean nothing once the back end is gone.
    sources_.ForEach([](AudioSource& source) {
        source.system_ = nullptr;
        source.voice_ = 0;
        source.oneShots_.clear();
    });
    sources_.Clear();
    clips_.clear();
    backend_.reset();
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // Runs while the old back end still exists, since it has to stop the voices it started. The
    // sources stay registered.
    sources_.ForEach([](AudioSource& source) { source.Stop(); });
    clips_.clear();
    // A key that failed before gets another try with the new back end.
    missing_.clear();
    backend_ = std::move(backend);
    // Deferred loaders made earlier compare this number and then decline to load.
    ++backendGeneration_;
}

std::shared_ptr<AudioClip> AudioSystem::GetClip(std::string_view key, Decode decode) {
    // A cached clip is returned whatever decode asks for, so one first requested with OnFirstPlay
    // stays deferred.
    if (auto it = clips_.find(key); it != clips_.end()) {
        return it->second;
    }
    if (missing_.count(key) != 0) {
        return nullptr;
    }
    if (!backend_) {
        // Done before anything is inserted below, because SetBackend empties both clips_ and
        // missing_.
        SetBackend(CreateDefaultBackend());
    }
    auto miss = [&](const char* why) {
        Log::Error("[Audio] clip \"{}\" {}; it will not play", key, why);
        // Later requests for this key return nullptr above without searching the disk or logging
        // again.
        missing_.insert(std::string(key));
        return nullptr;
    };
    if (!AssetKey::IsValid(key)) {
        return miss("is not a valid clip key");
    }
    if (folder_.empty()) {
        return miss("has no audio folder to load from (no data folder in this world)");
    }
    std::error_code ec;
    std::filesystem::path file;
    // The first match wins: "sfx/hit" tries sfx/hit.wav, then sfx/hit.ogg. With the error code
    // overload, a path that cannot be examined counts as absent instead of throwing.
    for (const char* extension : {".wav", ".ogg"}) {
        const auto candidate = folder_ / (std::string(key) + extension);
        if (std::filesystem::is_regular_file(candidate, ec)) {
            file = candidate;
            break;
        }
    }
    if (file.empty()) {
        return miss("has no .wav or .ogg file");
    }
    if (decode == Decode::OnFirstPlay) {
        // The system may be gone (or its back end replaced, which drops its clips) by the time
        // the clip first plays: then it plays nothing.
        const Ref<AudioSystem> self(this);
        const std::uint64_t generation = backendGeneration_;
        // The loader owns a copy of the key, as the string_view may be gone by the time it runs.
        // AudioClip runs it once, so a failure there leaves the cached clip at handle 0 and never
        // reaches missing_.
        auto clip = std::make_shared<AudioClip>(
            std::string(key), [self, generation, file, key = std::string(key)](float& length) {
                AudioSystem* system = self.Get();
                if (system == nullptr || system->backendGeneration_ != generation) {
                    return AudioClipHandle{0};
                }
                const AudioClipHandle handle = system->backend_->LoadClip(file, length);
                if (handle == 0) {
                    Log::Error("[Audio] clip \"{}\" could not be decoded; it will not play", key);
                }
                return handle;
            });
        clips_.emplace(std::string(key), clip);
        return clip;
    }
    float length = 0.0f;
    const AudioClipHandle handle = backend_->LoadClip(file, length);
    if (handle == 0) {
        return miss("could not be decoded");
    }
    auto clip = std::make_shared<AudioClip>(std::string(key), handle, length);
    clips_.emplace(std::string(key), clip);
    return clip;
}

AudioMixer& AudioSystem::Mixer(std::string_view name) {
    if (AudioMixer* mixer = FindMixer(name)) {
        return *mixer;
    }
    // Each mixer has its own allocation, so the raw pointers held by sources stay valid as the
    // vector grows.
    mixers_.push_back(std::make_unique<AudioMixer>(std::string(name)));
    return *mixers_.back();
}

AudioMixer* AudioSystem::FindMixer(std::string_view name) {
    for (auto& mixer : mixers_) {
        if (mixer->Name() == name) {
            return mixer.get();
        }
    }
    return nullptr;
}

void AudioSystem::OnUpdate() {
    if (!backend_) {
        return;
    }
    backend_->Update(GetWorld().GetTime().unscaledDeltaTime);
    sources_.ForEach([](AudioSource& source) {
        const AudioMixer* mixer = source.Mixer();
        // Several changes between updates cost one refresh: a mixer that went from revision 3 to 5
        // is applied once and recorded as 5. Pitch changes wait for the next voice.
        if (mixer != nullptr && mixer->Revision() != source.AppliedMixerRevision()) {
            source.RefreshVolume();
        }
    });
}

void AudioSystem::Register(AudioSource& source) {
    // The back end is made before the source joins the list, since SetBackend stops every listed
    // source and Stop goes through the back end.
    if (!backend_) {
        SetBackend(CreateDefaultBackend());
    }
    sources_.Add(source, source.systemPosition_);
}

void AudioSystem::Unregister(AudioSource& source) {
    // Removal goes by the position stored in the source, so nothing is searched for.
    sources_.Remove(source.systemPosition_);
}

}  // namespace Engine
