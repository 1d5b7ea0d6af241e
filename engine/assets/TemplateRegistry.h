// TemplateRegistry: object templates registered by key, loaded and instantiated asynchronously.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/TemplateHandles.h"

namespace Engine {

class World;

/// The object templates of the game, registered by key from content/ (builder functions, not
/// files), loaded and instantiated by reference the way authored templates are. Both operations
/// finish asynchronously, at the world's next task step, and report an unknown key, a builder
/// that throws or a parent destroyed meanwhile through their handle's status and error (also
/// logged). Main thread only; the world must outlive the registry.
class TemplateRegistry {
public:
    explicit TemplateRegistry(World& world);
    ~TemplateRegistry();
    TemplateRegistry(const TemplateRegistry&) = delete;
    TemplateRegistry& operator=(const TemplateRegistry&) = delete;

    /// Registers (or replaces) the template under key.
    void Register(std::string key, ObjectTemplate::Builder builder);
    /// Whether a template is registered under key.
    bool Contains(const std::string& key) const { return templates_.contains(key); }
    /// The template under key, at once, or nothing.
    std::optional<ObjectTemplate> Find(const std::string& key) const;

    /// Loads the template under key; the handle gives it when done.
    TemplateHandle LoadAsync(const std::string& key);
    /// Instantiates the template under key beneath parent (or in the active scene).
    InstanceHandle InstantiateAsync(const std::string& key, SceneObject* parent = nullptr);
    /// Loads started so far (tests check that templates are loaded once).
    int LoadsStarted() const { return loadsStarted_; }

private:
    std::shared_ptr<detail::TemplateOperation> Begin(const std::string& key, bool instantiate,
                                                     SceneObject* parent);

    World& world_;
    std::map<std::string, ObjectTemplate, std::less<>> templates_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int loadsStarted_ = 0;
};

}  // namespace Engine
