// TemplatePools: one object pool per object template, for the run's pooled cast objects.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Ref.h"

namespace Engine {
class SceneObject;
class World;
}  // namespace Engine

namespace Quarn::Game {

/// The pools behind the hero's cast objects and the floating numbers: a template's pool is made
/// at its first request and remembers the root of that request for every object it will ever
/// make. Taking activates an object, giving back deactivates it; the pool refuses an object it
/// already holds, so one object is never out twice, and keeps at most 10000 per template.
///
/// Objects never give themselves back directly: the pool hands each new object to `install`
/// with the give-back action, which the caller stores on the object's component (a projectile
/// or an AutoDestroy). The action stays valid for the object's whole life; once the pools are
/// gone it destroys the object instead. Main thread only.
class TemplatePools {
public:
    using Pool = Engine::ObjectPool<Engine::Ref<Engine::SceneObject>>;
    /// Stores the give-back action on a freshly made object.
    using Install =
        std::function<void(Engine::SceneObject& object, std::function<void()> giveBack)>;

    TemplatePools(std::string owner, Install install);
    ~TemplatePools();
    TemplatePools(const TemplatePools&) = delete;
    TemplatePools& operator=(const TemplatePools&) = delete;

    /// An active object of the template, under the root of the template's first request; null
    /// (logged) when the template cannot be built.
    Engine::SceneObject* Get(Engine::World& world, const Engine::ObjectTemplate& objectTemplate,
                             Engine::SceneObject* root);
    /// The template's pool, or null before its first request.
    Pool* Find(const std::string& templateKey) const;

private:
    struct Entry;

    std::string owner_;
    Install install_;
    std::map<std::string, std::shared_ptr<Entry>> pools_;
};

}  // namespace Quarn::Game
