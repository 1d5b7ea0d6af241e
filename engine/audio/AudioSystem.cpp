#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <unordered_map>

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
namespace {

std::unordered_map<const World*, Ref<AudioSystem>>& Registry() {
    static std::unordered_map<const World*, Ref<AudioSystem>> registry;
    return registry;
}

AudioSystem* Find(World& world) {
    auto& registry = Registry();
    if (auto it = registry.find(&world); it != registry.end()) {
        AudioSystem* system = it->second.Get();
        if (system != nullptr && &system->GetWorld() == &world) {
            return system;
        }
    }
    return nullptr;
}

AudioSystem& Create(World& world) {
    SceneObject& host = world.GetSceneManager().PersistentScene().CreateObject("[Audio]");
    AudioSystem& system = host.AddComponent<AudioSystem>();
    Registry()[&world] = Ref<AudioSystem>(&system);
    return system;
}

std::filesystem::path DefaultAudioFolder() {
    if (const char* dir = std::getenv("QUARN_DATA_DIR"); dir != nullptr && *dir != '\0') {
        return std::filesystem::path(dir) / "audio";
    }
    return std::filesystem::path(QUARN_SOURCE_DIR) / "data" / "audio";
}

bool IsSafeKey(std::string_view key) {
    if (key.empty() || key.front() == '/' || key.find('\\') != std::string_view::npos ||
        key.find(':') != std::string_view::npos) {
        return false;
    }
    for (const auto& part : std::filesystem::path(key)) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

}  // namespace

AudioSystem& AudioSystem::Of(World& world) {
    if (AudioSystem* system = Find(world)) {
        return *system;
    }
    return Create(world);
}

AudioSystem& AudioSystem::Install(World& world, std::unique_ptr<AudioBackend> backend) {
    AudioSystem* system = Find(world);
    if (system == nullptr) {
        system = &Create(world);
    }
    system->SetBackend(std::move(backend));
    return *system;
}

std::unique_ptr<AudioBackend> AudioSystem::CreateDefaultBackend() {
    auto sdl = std::make_unique<SdlMixerAudioBackend>();
    if (sdl->IsDeviceOpen()) {
        return sdl;
    }
    Log::Warning("[Audio] continuing without sound");
    return std::make_unique<NullAudioBackend>();
}

AudioSystem::AudioSystem() : folder_(DefaultAudioFolder()) {}

AudioSystem::~AudioSystem() {
    auto& registry = Registry();
    for (auto it = registry.begin(); it != registry.end();) {
        it = it->second.Get() == this || !it->second ? registry.erase(it) : std::next(it);
    }
    for (AudioSource* source : sources_) {
        source->system_ = nullptr;
        source->voice_ = 0;
        source->oneShots_.clear();
    }
    clips_.clear();
    backend_.reset();
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    for (AudioSource* source : sources_) {
        source->Stop();
    }
    clips_.clear();
    missing_.clear();
    backend_ = std::move(backend);
}

std::shared_ptr<AudioClip> AudioSystem::GetClip(std::string_view key) {
    if (auto it = clips_.find(key); it != clips_.end()) {
        return it->second;
    }
    if (missing_.count(key) != 0) {
        return nullptr;
    }
    if (!backend_) {
        SetBackend(CreateDefaultBackend());
    }
    auto miss = [&](const char* why) {
        Log::Error("[Audio] clip \"{}\" {}; it will not play", key, why);
        missing_.insert(std::string(key));
        return nullptr;
    };
    if (!IsSafeKey(key)) {
        return miss("is not a valid clip key");
    }
    std::error_code ec;
    std::filesystem::path file;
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
    for (AudioSource* source : sources_) {
        const AudioMixer* mixer = source->Mixer();
        if (mixer != nullptr && mixer->Revision() != source->AppliedMixerRevision()) {
            source->RefreshVolume();
        }
    }
}

void AudioSystem::Register(AudioSource& source) {
    if (!backend_) {
        SetBackend(CreateDefaultBackend());
    }
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) {
        sources_.push_back(&source);
    }
}

void AudioSystem::Unregister(AudioSource& source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), &source), sources_.end());
}

}  // namespace Engine
