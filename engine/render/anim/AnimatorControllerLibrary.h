// AnimatorControllerLibrary: the state machines one World has loaded, by key.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/anim/AnimatorControllerAsset.h"

namespace Engine {

class World;

/// The state machines of one World, read from <data>/anim/<key>.json and kept after their
/// first load, so every animator of a kind shares one read-only asset. It lives in the
/// world's AnimatorControllerLibrary slot, on a hidden object of the persistent scene, made
/// on first use by Of; <data> is the DataFolder installed in the world at that moment
/// (without one nothing loads, each key logged, until SetFolder). A key that is not a valid asset
/// key is refused with an error and loads nothing.
class AnimatorControllerLibrary : public Component {
public:
    /// The library of `world`, made on first use: world.Systems().Get<...>().
    static AnimatorControllerLibrary& Of(World& world);

    ~AnimatorControllerLibrary() override;

    /// The state machine of a key, loaded on first use; nullptr (logged) when it cannot be.
    std::shared_ptr<const AnimatorControllerAsset> Load(std::string_view key);
    /// Where the state machine files are read from.
    const std::filesystem::path& Folder() const { return folder_; }
    /// Reads from another folder; machines already loaded are forgotten.
    void SetFolder(std::filesystem::path folder);

private:
    friend class WorldSystems;
    static AnimatorControllerLibrary& CreateIn(World& world);

    std::filesystem::path folder_;
    std::map<std::string, std::shared_ptr<const AnimatorControllerAsset>, std::less<>> loaded_;
};

}  // namespace Engine
