// Engine::SceneManager: scenes registered by name, loaded singly or additively.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoadOperation.h"

namespace Engine {

class World;

/// Builds the content of a scene into a fresh Scene.
using SceneBuilder = std::function<void(Scene&)>;

/// Owns the loaded scenes of one World and the registry of scene builders by name.
///
/// A load made outside a frame happens at once. A load asked for during a frame (from a hook
/// or a task) is carried out at that frame's end, after its destructions, so nothing the loop
/// is walking is freed under it. A single load destroys every object of the loaded scenes
/// (running their exit hooks) except those kept with MarkDontDestroyOnLoad, then builds the
/// new scene and makes it active; an additive load builds next to them. Before any load the
/// world has an empty active scene named "Untitled".
class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    /// Registers (or replaces) the builder of a scene name.
    void RegisterScene(std::string name, SceneBuilder builder);
    /// Whether a builder is registered under the name.
    bool HasScene(std::string_view name) const;
    /// Loads a scene synchronously (deferred to the end of the frame inside one). False, with
    /// a logged error, when no builder is registered under the name.
    bool LoadScene(const std::string& name, LoadMode mode = LoadMode::Single);
    /// Queues an asynchronous load; higher priorities go first.
    SceneLoadOperation LoadSceneAsync(const std::string& name, LoadMode mode = LoadMode::Single,
                                      int priority = 0);
    /// Unloads a loaded scene by name, destroying its objects (deferred inside a frame).
    bool UnloadScene(const std::string& name);

    /// The active scene (where new objects go).
    Scene& ActiveScene() const { return *active_; }
    /// The active scene's name.
    const std::string& ActiveSceneName() const { return active_->Name(); }
    /// Makes a loaded scene the active one.
    void SetActiveScene(Scene& scene);
    /// A loaded scene by name (the persistent one too), or nullptr.
    Scene* GetSceneByName(std::string_view name) const;
    /// The loaded scenes in load order, without the persistent scene.
    std::vector<Scene*> LoadedScenes() const;
    /// The scene that holds the objects kept across loads.
    Scene& PersistentScene() const { return *persistent_; }
    /// Whether a load is queued or running.
    bool IsLoading() const;

    /// The first T on an active object across the loaded scenes (in load order, then the
    /// persistent scene), or nullptr.
    template <class T>
    T* FindFirstActive() const {
        for (const auto& scene : scenes_) {
            if (T* found = scene->FindFirstActive<T>()) {
                return found;
            }
        }
        return persistent_->FindFirstActive<T>();
    }
    /// Every T on active objects across the loaded scenes.
    template <class T>
    std::vector<T*> FindAllActive() const {
        std::vector<T*> out;
        for (const auto& scene : scenes_) {
            scene->CollectActive(out);
        }
        persistent_->CollectActive(out);
        return out;
    }

    /// Raised after a scene was built (with the mode it was loaded in).
    Event<Scene&, LoadMode> sceneLoaded;
    /// Raised with a scene's name after it was unloaded.
    Event<const std::string&> sceneUnloaded;

    /// The frame loop's end-of-frame work: queued synchronous loads, then one async load.
    void ProcessPending();
    /// Whether ProcessPending has anything to do (most frames it has not).
    bool HasPending() const {
        return !pendingSync_.empty() || !pendingUnloads_.empty() || !pendingAsync_.empty();
    }
    /// Destroys every scene, persistent one included (world teardown).
    void DestroyAll();

private:
    struct PendingLoad {
        std::string name;
        LoadMode mode;
    };

    void DoLoad(const std::string& name, LoadMode mode);
    void DoUnload(Scene& scene);

    World& world_;
    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::vector<PendingLoad> pendingSync_;
    std::vector<std::string> pendingUnloads_;
    std::vector<std::shared_ptr<detail::SceneLoadState>> pendingAsync_;
    uint64_t asyncOrder_ = 0;
    int loadingDepth_ = 0;
};

}  // namespace Engine
