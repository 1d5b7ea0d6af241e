// Rising obstacles: the holder a process makes, the obstacle that hurts and shoves the hero
// as it rises, the exploding kind and the sensor that lights its fuse.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/assets/ObjectTemplate.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "run/RunForward.h"

namespace Engine {
class AudioClip;
class Collider;
class ShapeRenderer;
}  // namespace Engine

namespace Quarn::Game {

/// The moving part. On the first contact with the hero while it may still push (always, or
/// only while rising with onlyPushOnce) it hurts the hero once and shoves the hero's node
/// sideways out of its box. It needs a box collider to hurt; its mesh is its box shape.
class BaseObstacle : public Engine::Component {
public:
    virtual void Setup(std::int64_t dmg, float existTime);
    /// The mesh's size times the object's world scale; zero without a mesh.
    glm::vec3 GetMeshSize() const;
    void SetHasPush(bool pushed) { hasPushed = pushed; }

    void OnCreate() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    bool onlyPushOnce = true;
    bool hasPushed = false;
    /// The run whose hero the blast looks for; handed down by the holder.
    Engine::Ref<GameManager> gameManager;
    std::int64_t hitDmg = 0;
    /// The mesh (a shape) of the obstacle's own object, taken when it is made.
    Engine::Ref<Engine::ShapeRenderer> meshFilter;

protected:
    /// Hurts the hero by a monster damage value through the hero's defence.
    static void Hurt(BaseHero& hero, std::int64_t damage);
    void Push(BaseHero& hero);
};

/// An obstacle that blows up once, a fuse after a sensor touched it: a hero within the blast
/// radius (horizontally) takes five times the contact damage, then the holder goes.
class ExplosionObstacle : public BaseObstacle {
public:
    ExplosionObstacle() { onlyPushOnce = true; }
    void Setup(std::int64_t dmg, float existTime) override;
    /// Lights the fuse; a second call while it burns changes nothing.
    Engine::Task<void> Explosion();

    float explosionWaitTime = 1.0f;
    float explosionCostTime = 0.2f;
    float explosionRadius = 1.5f;
    Engine::ObjectTemplate explosionFXTemplate;
    Engine::Ref<Engine::ShapeRenderer> explosionSprite;
    std::int64_t explosionDmg = 0;
    bool hasExplosion = false;
    std::shared_ptr<Engine::AudioClip> explosionSFX;

private:
    Engine::Task<void> fuse_;
    friend class ObstacleTrigger;
};

/// The holder: moves its obstacle from a start to an end point, shows its hint while it
/// lives, and with an end time sinks the obstacle and removes itself.
class ObstacleController : public Engine::Component {
public:
    /// Fire-and-forget: the rise (after the start delay) and, with existTime above 0, the sink.
    virtual void Setup(std::int64_t dmg, const glm::vec3& startPos, const glm::vec3& endPos,
                       float moveTime, float startMoveDelay, float existTime);
    glm::vec3 GetMeshSize() const;
    /// Sinks the obstacle 2 below the holder over 0.5 s, then removes the holder.
    Engine::Task<void> Disappear();

    Engine::Ref<BaseObstacle> obstacle;
    Engine::Ref<Engine::SceneObject> hintObj;
    /// The run of the enemy that raised it, set by the process before Setup.
    Engine::Ref<GameManager> gameManager;

private:
    Engine::Task<void> Rise(glm::vec3 startPos, glm::vec3 endPos, float moveTime,
                            float startMoveDelay, float existTime);
    Engine::Task<void> rise_;
    Engine::Task<void> sink_;
};

/// A sensor that lights the fuse of every exploding obstacle entering it.
class ObstacleTrigger : public Engine::Component {
public:
    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Quarn::Game
