// Rising obstacles: the holder a process makes, the obstacle that hurts and shoves the hero
// as it rises, the exploding kind and the sensor that lights its fuse.
#include "enemy_skills/hazards/Obstacles.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "creatures/hero/BaseHero.h"
#include "enemy_skills/projectiles/HeroContact.h"
#include "engine/async/Awaitables.h"
#include "engine/async/Ease.h"
#include "engine/async/Tweens.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/ShapeRenderer.h"
#include "framework/audio/AudioManager.h"
#include "run/GameManager.h"
#include "run/PlayData.h"

namespace Quarn::Game {

namespace {

constexpr float kSinkDepth = 2.0f;
// Disappear uses this both as the length of the sinking move and as the wait before the holder is
// destroyed, so the two end together.
constexpr float kSinkTime = 0.5f;
constexpr float kBlastMargin = 0.1f;
constexpr float kBlastScale = 5.0f;
constexpr float kSoundCooldown = 0.1f;
// The warning reaches full strength this long before the blast.
constexpr float kFuseFadeShort = 0.2f;

}  // namespace

// --- BaseObstacle ------------------------------------------------------------------------

void BaseObstacle::OnCreate() {
    if (meshFilter.Get() == nullptr) {
        meshFilter = GetComponent<Engine::ShapeRenderer>();
    }
}

// Clears the push flag so that a new rise can hit again. The lifetime is ignored, because
// ObstacleController does the timing.
void BaseObstacle::Setup(std::int64_t dmg, float /*existTime*/) {
    hitDmg = dmg;
    hasPushed = false;
}

glm::vec3 BaseObstacle::GetMeshSize() const {
    const Engine::ShapeRenderer* mesh = meshFilter.Get();
    if (mesh == nullptr) {
        return glm::vec3(0.0f);
    }
    // The shape's own size times its world scale, axis by axis: a size of 2 at a scale of 1.5
    // gives 3. Without a shape the result is zero, so callers that space obstacles by it must
    // expect that.
    return mesh->size * GetTransform().LossyScale();
}

void BaseObstacle::OnTriggerEnter(Engine::Collider& other) {
    // The flag blocks the damage as well as the push. Without onlyPushOnce, each new entry hurts
    // and shoves again.
    if (onlyPushOnce && hasPushed) {
        return;
    }
    BaseHero* hero = EnemyShot::HeroOf(other);
    // Push uses the box without testing it, so an obstacle that lacks one has to be turned away
    // here, before any damage is dealt.
    if (hero == nullptr || GetComponent<Engine::BoxCollider>() == nullptr) {
        return;
    }
    hasPushed = true;
    Hurt(*hero, hitDmg);
    Push(*hero);
}

void BaseObstacle::Hurt(BaseHero& hero, std::int64_t damage) {
    EnemyShot::HurtHero(hero, static_cast<float>(damage));
}

// Places the hero beside the obstacle along x, on the side he is already on, and leaves y and z as
// they are. With the obstacle at x 0, a box 2 wide and a hero 1 wide, he lands at 2 or -2. Exactly
// at the centre he goes to the negative side. The obstacle must have a box collider.
void BaseObstacle::Push(BaseHero& hero) {
    const auto* box = GetComponent<Engine::BoxCollider>();
    const float half = box->Size().x * GetTransform().LossyScale().x * 0.5f;
    const auto* heroBox = hero.GetComponent<Engine::BoxCollider>();
    const float heroWidth =
        heroBox != nullptr ? heroBox->Size().x * hero.GetTransform().LossyScale().x : 0.0f;
    // The parent node is moved if there is one, since it carries the hero; its position also
    // decides the side.
    Engine::SceneObject* node = hero.GetSceneObject().Parent();
    Engine::Transform& carried = node != nullptr ? node->GetTransform() : hero.GetTransform();
    const float x = GetTransform().Position().x;
    glm::vec3 placed = carried.Position();
    placed.x = placed.x > x ? x + half + heroWidth : x - half - heroWidth;
    carried.SetPosition(placed);
}

// --- ExplosionObstacle -------------------------------------------------------------------

void ExplosionObstacle::Setup(std::int64_t dmg, float /*existTime*/) {
    // The blast does kBlastScale times the contact damage: a dmg of 20 gives 100, while touching
    // the obstacle still costs 20.
    explosionDmg = static_cast<std::int64_t>(std::nearbyint(kBlastScale * static_cast<float>(dmg)));
    hasExplosion = false;
    hitDmg = dmg;
    hasPushed = false;
}

Engine::Task<void> ExplosionObstacle::Explosion() {
    if (hasExplosion) {
        co_return;
    }
    // Set before the first wait, so a second call during the fuse returns at once and there is
    // only one blast.
    hasExplosion = true;
    if (Engine::ShapeRenderer* warning = explosionSprite.Get()) {
        warning->color.a = 0.0f;
        Engine::Ref<Engine::ShapeRenderer> faded(warning);
        // The warning fades in from clear to opaque. With an explosionWaitTime of 1.0 the fade
        // takes 0.8 seconds and the last 0.2 show it at full strength. The callbacks look the
        // shape up each time because it may be gone before the fade ends.
        Engine::Tweens::Fade(
            [faded] { return faded.Get() != nullptr ? faded.Get()->color.a : 0.0f; },
            [faded](float a) {
                if (Engine::ShapeRenderer* s = faded.Get()) {
                    s->color.a = a;
                }
            },
            1.0f, explosionWaitTime - kFuseFadeShort, &warning->GetSceneObject())
            .SetEase(Engine::Ease::InQuad);
    }
    co_await Engine::Delay(explosionWaitTime);
    if (explosionSFX) {
        Audio::AudioManager::Instance()->PlayClip(explosionSFX, 1.0f, kSoundCooldown, 0.0f);
    }
    if (explosionFXTemplate.IsValid()) {
        if (Engine::SceneObject* fx =
                explosionFXTemplate.Instantiate(GetWorld(), &GetSceneObject())) {
            fx->GetTransform().SetPosition(GetTransform().Position());
        }
    }
    // Run and hero are looked up after the fuse and not before, since either may have changed or
    // gone by then. Without them the blast hurts nobody, but the obstacle is still removed.
    GameManager* run = gameManager.Get();
    Engine::SceneObject* heroNode = run != nullptr ? run->m_HeroNode.Get() : nullptr;
    BaseHero* hero = run != nullptr ? run->GameData().Hero() : nullptr;
    if (heroNode != nullptr && hero != nullptr) {
        glm::vec3 apart = heroNode->GetTransform().Position() - GetTransform().Position();
        // Height is left out, so the range is measured on the ground. An offset of (3, 5, 4)
        // counts as a distance of 5 and is inside a radius of 5.
        apart.y = 0.0f;
        if (glm::length(apart) <= explosionRadius + kBlastMargin) {
            Hurt(*hero, explosionDmg);
        }
    }
    co_await Engine::Delay(explosionCostTime);
    // Destroys the parent, so that no empty holder stays behind; an obstacle placed without one
    // destroys itself.
    if (Engine::SceneObject* holder = GetSceneObject().Parent()) {
        holder->Destroy();
    } else {
        GetSceneObject().Destroy();
    }
}

// --- ObstacleController ------------------------------------------------------------------

void ObstacleController::Setup(std::int64_t dmg, const glm::vec3& startPos, const glm::vec3& endPos,
                               float moveTime, float startMoveDelay, float existTime) {
    if (BaseObstacle* part = obstacle.Get()) {
        // Must be handed over before the obstacle can explode, as Explosion finds the hero through
        // it.
        part->gameManager = gameManager;
        part->Setup(dmg, -1.0f);
    }
    if (Engine::SceneObject* hint = hintObj.Get()) {
        hint->SetActive(true);
    }
    rise_ = Rise(startPos, endPos, moveTime, startMoveDelay, existTime);
}

// Takes the positions by value, because the task still reads them after Setup's references may
// have ended. With a startMoveDelay of 1, a moveTime of 0.5 and an existTime of 3, the part rises
// from 1 to 1.5, starts to sink at 4.5, and the holder is destroyed at 5.
Engine::Task<void> ObstacleController::Rise(glm::vec3 startPos, glm::vec3 endPos, float moveTime,
                                            float startMoveDelay, float existTime) {
    if (startMoveDelay > 0.0f) {
        co_await Engine::Delay(startMoveDelay);
    }
    BaseObstacle* part = obstacle.Get();
    if (part == nullptr) {
        co_return;
    }
    part->GetTransform().SetPosition(startPos);
    Engine::Tweens::Move(part->GetTransform(), endPos, moveTime);
    co_await Engine::Delay(moveTime);
    // Looked up again, as the part may have been destroyed while it was rising.
    if (BaseObstacle* risen = obstacle.Get()) {
        risen->SetHasPush(true);
    }
    // With an existTime of 0 or less the obstacle stays up until something else removes it.
    if (existTime > 0.0f) {
        co_await Engine::Delay(existTime);
        sink_ = Disappear();
    }
}

glm::vec3 ObstacleController::GetMeshSize() const {
    const BaseObstacle* part = obstacle.Get();
    return part != nullptr ? part->GetMeshSize() : glm::vec3(0.0f);
}

Engine::Task<void> ObstacleController::Disappear() {
    if (BaseObstacle* part = obstacle.Get()) {
        // Measured from the holder and not from the risen part, so the part ends kSinkDepth below
        // the holder however high it stood.
        const glm::vec3 sunk = GetTransform().Position() - glm::vec3(0.0f, kSinkDepth, 0.0f);
        Engine::Tweens::Move(part->GetTransform(), sunk, kSinkTime);
    }
    co_await Engine::Delay(kSinkTime);
    GetSceneObject().Destroy();
}

// --- ObstacleTrigger ---------------------------------------------------------------------

void ObstacleTrigger::OnTriggerEnter(Engine::Collider& other) {
    auto* exploding = other.GetSceneObject().GetComponent<ExplosionObstacle>();
    // Tested before the assignment because a second Explosion call, although it returns at once,
    // would replace the task of the fuse already burning. The task is kept on the obstacle, so the
    // fuse doesn't depend on this sensor.
    if (exploding != nullptr && !exploding->hasExplosion) {
        exploding->fuse_ = exploding->Explosion();
    }
}

}  // namespace Quarn::Game
