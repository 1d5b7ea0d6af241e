#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/OrderedRegistry.h"

namespace Engine {

class AudioSource;
class World;

/// The sound of one World: the back end, the clips loaded by key, the mixers by name and
/// the live sources. One exists per World (its AudioSystem slot), on a hidden object of the
/// persistent scene, made on first use by Of (with the SDL2_mixer back end, or the null one
/// when no device opens) or by Install with a chosen back end (tests install the null one).
///
/// Clips come from <data>/audio/<key>.wav or .ogg, <data> being the DataFolder installed in
/// the world when the system is made (without one no clip loads, each logged, until
/// SetAudioFolder). A key that is missing, unreadable or not a valid asset key is logged
/// once and gives nullptr, and whoever wanted to play it plays nothing. Each frame the system
/// advances the back end on real time and re-applies the volume of sources whose mixer changed.
class AudioSystem : public Component {
public:
    /// The audio of `world`, made on first use: world.Systems().Get<AudioSystem>().
    static AudioSystem& Of(World& world);
    /// Makes (or re-makes) the audio of `world` with the given back end; sources and clips of
    /// an earlier back end stop playing.
    static AudioSystem& Install(World& world, std::unique_ptr<AudioBackend> backend);
    /// SDL2_mixer when the device opens, otherwise (logged) the null back end.
    static std::unique_ptr<AudioBackend> CreateDefaultBackend();

    AudioSystem();
    ~AudioSystem() override;

    /// When a clip's sound is decoded: as it is asked for, or when it first plays (its file is
    /// found at once all the same, and a clip without one is nullptr either way).
    enum class Decode { Now, OnFirstPlay };

    AudioBackend& Backend() { return *backend_; }
    /// The clip of a key, loaded on first use; nullptr (logged once) when it cannot be. With
    /// Decode::OnFirstPlay a clip not yet loaded is decoded only when it first plays; a file
    /// that does not decode then is logged and plays nothing.
    std::shared_ptr<AudioClip> GetClip(std::string_view key, Decode decode = Decode::Now);
    /// The mixer of that name, made empty on first use.
    AudioMixer& Mixer(std::string_view name);
    /// The mixer of that name, or nullptr.
    AudioMixer* FindMixer(std::string_view name);
    /// Where clips are read from.
    const std::filesystem::path& AudioFolder() const { return folder_; }
    void SetAudioFolder(std::filesystem::path folder) { folder_ = std::move(folder); }

    void OnUpdate() override;

    // Called by sources as they come and go.
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);

private:
    friend class WorldSystems;
    static AudioSystem& CreateIn(World& world);
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    std::unique_ptr<AudioBackend> backend_;
    // Bumped with each back end, whose clips a clip decoded later must not mix with.
    std::uint64_t backendGeneration_ = 0;
    std::filesystem::path folder_;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
    std::set<std::string, std::less<>> missing_;
    std::vector<std::unique_ptr<AudioMixer>> mixers_;
    OrderedRegistry<AudioSource> sources_;
};

}  // namespace Engine
