// AxeProjectile: a thrown axe that arcs back ahead of the running hero to be caught.
#pragma once

#include <glm/vec3.hpp>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "run/weapons/Projectile.h"

namespace Engine {
class SpriteRenderer;
}  // namespace Engine

namespace Quarn::Skill {
class AxeSkill;
}  // namespace Quarn::Skill

namespace Quarn::Game {

/// The drop point's marker: its outline fades in over the axe's return flight.
class AxeDropPoint : public Engine::Component {
public:
    Engine::Ref<Engine::SpriteRenderer> outline;

    void Setup(float axeFlyTime);
    void OnUpdate() override;

private:
    float fadeTime_ = 0.0f;
    float elapsed_ = 0.0f;
    bool fading_ = false;
};

/// Outward flight (by its body) → return flight (ballistic, integrated here each frame) →
/// lying still below stopHeightOffset → taken back: caught by the hero, left too far behind,
/// still flying out when the hero changes target, or in flight when a big boss fight starts or
/// ends. Every way out gives exactly one axe back to hand. The axe deals no damage itself.
class AxeProjectile : public Projectile {
public:
    float backToPlayerTime = 1.0f;
    bool isBack = false;
    bool isRecycled = false;
    float gravity = 9.8f;
    float originGravity = 9.8f;
    glm::vec3 curSpeed{0.0f};
    glm::vec3 frontOffset{0.0f, 0.0f, 0.2f};
    Engine::ObjectTemplate dropHint;
    Engine::ObjectTemplate catchFX;
    float ditherRadius = 0.25f;
    float recycleDist = 3.0f;
    float stopHeightOffset = 0.5f;
    Engine::Ref<Engine::SceneObject> hero;
    Engine::Ref<AxeDropPoint> createdDropHint;

    void OnCreate() override;
    void OnDestroy() override;
    void Setup(Skill::BaseSkill* skill, float damage, float speed, float liveDistance,
               int pierceCount, float pierceDmgMulti, const glm::vec3& dir, bool isCrit,
               bool isHyperCrit) override;
    void OnUpdate() override;
    void CheckAlive() override;
    void OnContact(Engine::Collider& other) override;

    bool BehindHeroTooMuch() const;
    void CheckMove();
    void CheckStop();
    void SetAxeStop();
    void SetFlyBack();
    void ReturnGravity() { gravity = originGravity; }
    glm::vec3 GetAxeReturnPos() const;
    void SetSpeed(const glm::vec3& dropPos);
    void CreateDropHint(const glm::vec3& pos);
    void ShowCatchAxeFX();
    void RecycleAxe();
    void OnTargetChanged();
    void OnBossMeet(BaseEnemy* enemy);
    void OnBossDeath(BaseEnemy* boss);

private:
    // Follows the run's hero and big-boss fights once the thrower has handed the run in.
    void HookRun();

    Skill::AxeSkill* axeSkill_ = nullptr;
    bool bossHooked_ = false;
};

/// Stands in for the axe's throw animation: it turns the axe back after flyOutTime seconds
/// of game time.
class AxeFlightAnimation : public Engine::Component {
public:
    float flyOutTime = 0.4f;

    void OnUpdate() override;

private:
    float elapsed_ = 0.0f;
    bool done_ = false;
};

}  // namespace Quarn::Game
