// Engine::Scene: one loaded scene and the root objects it owns.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"

namespace Engine {

class World;

/// A loaded scene: a name and the root scene objects it owns. Scenes are made by the
/// SceneManager, which runs the scene's registered builder on a fresh Scene; the builder
/// creates the scene's content with CreateObject. Besides the loaded scenes there is always
/// the persistent scene ("DontDestroyOnLoad") for objects kept across single loads.
class Scene {
public:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    /// The name it was registered under.
    const std::string& Name() const { return name_; }
    /// Creates an active object at the root of this scene, or under parent (then in the
    /// parent's scene).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    /// The root objects in order.
    std::vector<SceneObject*> RootObjects() const;
    /// Number of root objects.
    size_t RootCount() const { return roots_.size(); }
    /// The world that owns the scene.
    World& GetWorld() const { return *world_; }
    /// Whether this is the persistent scene.
    bool IsPersistent() const { return persistent_; }
    /// Whether the scene is still loaded (false once an unload began).
    bool IsLoaded() const { return loaded_; }
    /// The first object with this name, depth first; inactive ones only when asked.
    SceneObject* FindObject(std::string_view name, bool includeInactive = false) const;
    /// The first T on an active object of this scene, depth first, or nullptr.
    template <class T>
    T* FindFirstActive() const {
        for (const auto& root : roots_) {
            if (T* found = root->GetComponentInChildren<T>(false)) {
                return found;
            }
        }
        return nullptr;
    }
    /// Appends every T on active objects of this scene.
    template <class T>
    void CollectActive(std::vector<T*>& out) const {
        for (const auto& root : roots_) {
            for (T* found : root->GetComponentsInChildren<T>(false)) {
                out.push_back(found);
            }
        }
    }

private:
    friend class SceneManager;
    friend class SceneObject;
    friend class World;

    Scene(World& world, std::string name, bool persistent);

    World* world_;
    std::string name_;
    bool persistent_;
    bool loaded_ = true;
    detail::ChildList roots_;
};

}  // namespace Engine
