/*
 * Loads and unloads scenes, either at once or through three queues that ProcessPending empties.
 * Requests made inside a frame, or while loadingDepth_ shows a load or unload under way, are
 * queued by name; DoLoad and DoUnload do the actual work. Both keep active_ pointing at a scene in
 * scenes_, putting in an empty "Untitled" scene when the last one goes. The persistent scene is
 * held apart from scenes_, so loads and unloads pass it by.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

SceneManager::SceneManager(World& world) : world_(world) {
    persistent_.reset(new Scene(world, "DontDestroyOnLoad", true));
    scenes_.emplace_back(new Scene(world, "Untitled", false));
    active_ = scenes_.back().get();
}

SceneManager::~SceneManager() = default;

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

bool SceneManager::LoadScene(const std::string& name, LoadMode mode) {
    if (!HasScene(name)) {
        Log::Error("Scene '{}' is not registered", name);
        return false;
    }
    // The depth check catches a builder or exit hook that asks for a load outside a frame. True
    // then means queued, not loaded.
    if (world_.InFrame() || loadingDepth_ > 0) {
        pendingSync_.push_back(PendingLoad{name, mode});
        return true;
    }
    DoLoad(name, mode);
    return true;
}

SceneLoadOperation SceneManager::LoadSceneAsync(const std::string& name, LoadMode mode,
                                                int priority) {
    auto state = std::make_shared<detail::SceneLoadState>();
    state->name = name;
    state->mode = mode;
    state->priority = priority;
    state->order = asyncOrder_++;
    if (!HasScene(name)) {
        Log::Error("Scene '{}' is not registered", name);
        // Finished without being queued, so a callback added later runs at once with false.
        state->done = true;
        state->progress = 1.0f;
        return SceneLoadOperation(state);
    }
    pendingAsync_.push_back(state);
    return SceneLoadOperation(state);
}

bool SceneManager::UnloadScene(const std::string& name) {
    Scene* scene = GetSceneByName(name);
    if (scene == nullptr || scene->IsPersistent()) {
        return false;
    }
    if (world_.InFrame() || loadingDepth_ > 0) {
        // Kept by name and looked up again later, since the scene may be gone by the time the
        // queue is processed.
        pendingUnloads_.push_back(name);
        return true;
    }
    DoUnload(*scene);
    return true;
}

void SceneManager::SetActiveScene(Scene& scene) {
    if (!scene.IsPersistent() && scene.IsLoaded()) {
        active_ = &scene;
    }
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& scene : scenes_) {
        if (scene->Name() == name) {
            return scene.get();
        }
    }
    return persistent_->Name() == name ? persistent_.get() : nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& scene : scenes_) {
        out.push_back(scene.get());
    }
    return out;
}

bool SceneManager::IsLoading() const {
    return loadingDepth_ > 0 || !pendingSync_.empty() || !pendingAsync_.empty();
}

void SceneManager::DoUnload(Scene& scene) {
    // The tasks of the objects unwind inside DestroyNow; a load they ask for waits its turn.
    ++loadingDepth_;
    scene.loaded_ = false;
    const std::string name = scene.Name();
    // Last to first, so each removal is at the end of the root list.
    const std::vector<SceneObject*> roots = scene.RootObjects();
    for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
        world_.DestroyNow(**root);
    }
    auto it = std::find_if(scenes_.begin(), scenes_.end(),
                           [&](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
    // Holds the scene until the return, so it outlives the change of active_ and the sceneUnloaded
    // handlers.
    std::unique_ptr<Scene> removed;
    if (it != scenes_.end()) {
        removed = std::move(*it);
        scenes_.erase(it);
    }
    if (active_ == &scene) {
        if (scenes_.empty()) {
            scenes_.emplace_back(new Scene(world_, "Untitled", false));
        }
        active_ = scenes_.front().get();
    }
    --loadingDepth_;
    sceneUnloaded.Invoke(name);
}

void SceneManager::DoLoad(const std::string& name, LoadMode mode) {
    auto builder = builders_.find(name);
    if (builder == builders_.end()) {
        Log::Error("Scene '{}' is not registered", name);
        return;
    }
    ++loadingDepth_;
    if (mode == LoadMode::Single) {
        // A copy, because DoUnload erases from scenes_. All are marked unloaded before the first
        // is torn down, so exit hooks don't see a doomed neighbour as loaded.
        std::vector<Scene*> old = LoadedScenes();
        for (Scene* scene : old) {
            scene->loaded_ = false;
        }
        for (Scene* scene : old) {
            DoUnload(*scene);
        }
    }
    // The placeholder scene goes once a real one arrives.
    std::unique_ptr<Scene> placeholder;
    // In a single load, unloading the last old scene has just put an "Untitled" scene in, and this
    // takes it out again. In a fresh world an additive load replaces the placeholder too, and then
    // becomes active although its mode alone wouldn't make it so.
    if (scenes_.size() == 1 && scenes_.front()->Name() == "Untitled" &&
        scenes_.front()->RootCount() == 0) {
        // Moved out rather than freed, because active_ still points to it until the new scene
        // takes over below.
        placeholder = std::move(scenes_.front());
        scenes_.clear();
    }
    scenes_.emplace_back(new Scene(world_, name, false));
    Scene& scene = *scenes_.back();
    if (mode == LoadMode::Single || placeholder) {
        active_ = &scene;
    }
    if (mode == LoadMode::Single) {
        // Reset before the builder runs, so the objects it creates already see the new level's
        // time.
        world_.time_.timeSinceLevelLoad = 0.0;
        world_.levelLoadTime_ = world_.time_.time;
    }
    // A builder that throws a std::exception leaves the scene loaded with whatever it had created,
    // and sceneLoaded is still raised.
    try {
        builder->second(scene);
    } catch (const std::exception& e) {
        Log::Error("Building scene '{}' failed: {}", name, e.what());
    }
    --loadingDepth_;
    sceneLoaded.Invoke(scene, mode);
}

void SceneManager::ProcessPending() {
    // Repeats because hooks, builders and event handlers can queue more work. Each round takes the
    // queues over first, so new requests don't disturb the loops, and runs unloads before loads.
    while (!pendingSync_.empty() || !pendingUnloads_.empty()) {
        auto unloads = std::move(pendingUnloads_);
        pendingUnloads_.clear();
        for (const std::string& name : unloads) {
            if (Scene* scene = GetSceneByName(name); scene != nullptr && !scene->IsPersistent()) {
                DoUnload(*scene);
            }
        }
        auto loads = std::move(pendingSync_);
        pendingSync_.clear();
        for (const PendingLoad& load : loads) {
            DoLoad(load.name, load.mode);
        }
    }
    if (pendingAsync_.empty()) {
        return;
    }
    for (auto& state : pendingAsync_) {
        state->progress = std::max(state->progress, 0.9f);
    }
    // The largest element is the next to run, so on equal priority the lower order must compare as
    // greater. With (priority, order) of (0, 0), (5, 1) and (5, 2), the pick is (5, 1).
    auto next = std::max_element(pendingAsync_.begin(), pendingAsync_.end(),
                                 [](const auto& a, const auto& b) {
                                     if (a->priority != b->priority) {
                                         return a->priority < b->priority;
                                     }
                                     return a->order > b->order;
                                 });
    // Copied before the erase, which invalidates next; it also keeps the state alive when the
    // caller has dropped every handle.
    std::shared_ptr<detail::SceneLoadState> state = *next;
    pendingAsync_.erase(next);
    DoLoad(state->name, state->mode);
    // Set before the callbacks run, so one that calls OnCompleted again is answered at once
    // instead of growing the list.
    state->done = true;
    state->succeeded = true;
    state->progress = 1.0f;
    auto callbacks = std::move(state->completed);
    for (auto& callback : callbacks) {
        try {
            callback(true);
        } catch (const std::exception& e) {
            Log::Error("Scene load callback failed: {}", e.what());
        }
    }
    state->waiters.ResumeAll();
}

void SceneManager::DestroyAll() {
    pendingSync_.clear();
    pendingUnloads_.clear();
    for (Scene* scene : LoadedScenes()) {
        scene->loaded_ = false;
        for (SceneObject* root : scene->RootObjects()) {
            world_.DestroyNow(*root);
        }
    }
    for (SceneObject* root : persistent_->RootObjects()) {
        world_.DestroyNow(*root);
    }
    // Objects made by exit hooks during teardown go without hooks.
    scenes_.clear();
    persistent_->roots_.clear();
    // Taken after the objects are destroyed, so asynchronous loads requested by their exit hooks
    // are finished as failed too, and their waiters don't hang.
    auto abandoned = std::move(pendingAsync_);
    for (auto& state : abandoned) {
        state->done = true;
        state->progress = 1.0f;
        for (auto& callback : state->completed) {
            callback(false);
        }
        state->waiters.ResumeAll();
    }
}

}  // namespace Engine
