#pragma once

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Ref.h"

namespace Engine {

class Effect;
class SceneObject;
class World;

/// Effects by template key, reused through object pools: Spawn takes a kept instance (or
/// builds one with the template's builder), places it and plays it; when the effect ends it
/// comes back by itself, deactivated and cleared, ready for the next Spawn. One pool per
/// World, on a hidden object of the persistent scene; kept instances wait under it, so they
/// survive scene loads, while a spawned effect placed under a scene object goes with that
/// object if it is destroyed first (the pool then forgets it).
class EffectPool : public Component {
public:
    /// Fills a fresh object with an effect's parts (particle systems, renderers, an Effect).
    using Builder = std::function<void(SceneObject& root)>;

    /// The pool of `world`, made on first use: world.Systems().Get<EffectPool>().
    static EffectPool& Of(World& world);

    ~EffectPool() override;

    /// Registers (or replaces) the builder of a template key.
    void RegisterTemplate(std::string key, Builder builder);
    /// Whether a key has a builder.
    bool HasTemplate(std::string_view key) const;
    /// A playing effect of the key at a world position, under parent when given (else under
    /// the pool); nullptr (logged) for an unknown key.
    Effect* Spawn(std::string_view key, const glm::vec3& position,
                  const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                  SceneObject* parent = nullptr);
    /// Puts an effect back before its end; false when it is not a live effect of this pool.
    bool Release(Effect& effect);
    /// Instances of the key waiting for reuse.
    size_t CountInactive(std::string_view key) const;
    /// Instances of the key out playing.
    size_t CountActive(std::string_view key) const;

private:
    friend class WorldSystems;
    static EffectPool& CreateIn(World& world);

    struct Entry {
        Builder builder;
        std::unique_ptr<ObjectPool<Ref<SceneObject>>> pool;
    };

    Entry* Find(std::string_view key);
    const Entry* Find(std::string_view key) const;

    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace Engine
