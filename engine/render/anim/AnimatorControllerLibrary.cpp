// AnimatorControllerLibrary: the state machines one World has loaded, by key.
#include "engine/render/anim/AnimatorControllerLibrary.h"

#include "engine/assets/AssetKey.h"
#include "engine/assets/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {

AnimatorControllerLibrary& AnimatorControllerLibrary::Of(World& world) {
    return world.Systems().Get<AnimatorControllerLibrary>();
}

AnimatorControllerLibrary& AnimatorControllerLibrary::CreateIn(World& world) {
    auto& library =
        world.Systems().CreateHost("[Animation]").AddComponent<AnimatorControllerLibrary>();
    // The folder is looked up once, here, so a DataFolder installed later does not reach a library
    // that already exists.
    if (const DataFolder* data = world.Systems().Find<DataFolder>()) {
        library.SetFolder(data->Sub("anim"));
    }
    return library;
}

// Passes itself to Remove so the world's slot does not go on naming a destroyed component.
AnimatorControllerLibrary::~AnimatorControllerLibrary() {
    GetWorld().Systems().Remove<AnimatorControllerLibrary>(*this);
}

void AnimatorControllerLibrary::SetFolder(std::filesystem::path folder) {
    folder_ = std::move(folder);
    // Entries are stored by key alone, so without this a key loaded from the old folder would keep
    // hiding the file of the same key in the new one. Animators that hold an asset keep it alive
    // through their shared_ptr.
    loaded_.clear();
}

std::shared_ptr<const AnimatorControllerAsset> AnimatorControllerLibrary::Load(
    std::string_view key) {
    if (auto it = loaded_.find(key); it != loaded_.end()) {
        return it->second;
    }
    if (folder_.empty()) {
        Log::Error(
            "[Animator] state machine \"{}\" has no folder to load from (no data folder in "
            "this world)",
            key);
        return nullptr;
    }
    const auto file = AssetKey::Resolve(folder_, key);
    if (!file) {
        Log::Error("[Animator] refused state machine key \"{}\"", key);
        return nullptr;
    }
    auto asset = AnimatorControllerAsset::LoadFile(*file);
    // Only successes are kept. A key whose file failed is read and logged again on the next Load,
    // so a corrected file is picked up without a restart.
    if (asset) {
        loaded_.emplace(std::string(key), asset);
    }
    return asset;
}

}  // namespace Engine
