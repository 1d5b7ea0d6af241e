// BlackHoleController: a hole that grows in, pulls and hurts the hero inside, then shrinks.
#include "enemy_skills/hazards/BlackHoleController.h"

#include <glm/geometric.hpp>

#include "creatures/hero/BaseHero.h"
#include "enemy_skills/projectiles/HeroContact.h"
#include "engine/async/Awaitables.h"
#include "engine/async/Tweens.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ShapeRenderer.h"

namespace Quarn::Game {

namespace {

constexpr float kShrinkTime = 1.0f;
// Nearer than this the hero counts as at the centre, which avoids dividing by a length of almost
// zero.
constexpr float kCentreReached = 1e-5f;

glm::vec4 AsVec(const Engine::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

void BlackHoleController::Setup(float damage, float remain, float dragInterval, float force,
                                float animTime) {
    dmg = damage;
    dragIntervalTime = dragInterval;
    dragForce = force;
    remainTime = remain;
    existTime = animTime;
    isStartDrag = false;
    isEnd = false;
    if (Engine::SceneObject* hole = holeRoot.Get()) {
        // The full size must be read before the scale is set to zero, or the hole would grow to
        // nothing.
        targetScale = hole->GetTransform().LocalScale();
        hole->GetTransform().SetLocalScale(glm::vec3(0.0f));
    }
    life_ = StartDrag();
}

// The growth counts as part of the remaining time. With remainTime 5 and existTime 1, pulling
// starts after 1 second, stops after 5, and the object is destroyed after 6.
Engine::Task<void> BlackHoleController::StartDrag() {
    if (Engine::SceneObject* hole = holeRoot.Get()) {
        Engine::Tweens::Scale(hole->GetTransform(), targetScale, existTime);
    }
    if (Engine::ShapeRenderer* hint = hintRoot.Get()) {
        // The tween's callbacks run later and look the hint up through the reference each time, so
        // a hint destroyed during the growth is skipped.
        Engine::Ref<Engine::ShapeRenderer> tinted(hint);
        Engine::Tweens::Color(
            [tinted] {
                const Engine::ShapeRenderer* s = tinted.Get();
                return s != nullptr ? AsVec(s->color) : glm::vec4(0.0f);
            },
            [tinted](glm::vec4 c) {
                if (Engine::ShapeRenderer* s = tinted.Get()) {
                    s->color = Engine::Color{c.r, c.g, c.b, c.a};
                }
            },
            AsVec(targetHintColor), existTime);
    }
    co_await Engine::Delay(existTime);
    isStartDrag = true;
    co_await Engine::Delay(remainTime - existTime);
    // Set before the shrink begins. A Pull still waiting may turn isStartDrag on again afterwards,
    // and this flag is what keeps OnTriggerStay shut then.
    isEnd = true;
    if (Engine::SceneObject* hole = holeRoot.Get()) {
        Engine::Tweens::Scale(hole->GetTransform(), glm::vec3(0.0f), kShrinkTime);
    }
    co_await Engine::Delay(kShrinkTime);
    GetSceneObject().Destroy();
}

void BlackHoleController::OnTriggerStay(Engine::Collider& other) {
    if (!isStartDrag || isEnd) {
        return;
    }
    if (BaseHero* hero = EnemyShot::HeroOf(other)) {
        // Closes the gate before the pull starts; Pull opens it again after dragIntervalTime,
        // which sets the rhythm of both the drag and the damage.
        isStartDrag = false;
        pull_ = Pull(*hero);
    }
}

Engine::Task<void> BlackHoleController::Pull(BaseHero& hero) {
    DragHero(hero);
    CauseDmg(hero);
    co_await Engine::Delay(dragIntervalTime);
    isStartDrag = true;
}

void BlackHoleController::DragHero(BaseHero& hero) {
    const glm::vec3 heroPos = hero.GetTransform().Position();
    const glm::vec3 toCentre = GetTransform().Position() - heroPos;
    const float length = glm::length(toCentre);
    // At the centre the direction is zero: the hero stays in place but is still hurt by the same
    // pull.
    const glm::vec3 dir = length > kCentreReached ? toCentre / length : glm::vec3(0.0f);
    Engine::SceneObject* node = hero.GetSceneObject().Parent();
    // The hero's parent node is moved when there is one, so the hero is carried along with it.
    // With the hero 2 units from the centre and a dragForce of 0.03, the step goes to 1.97.
    Engine::Transform& carried = node != nullptr ? node->GetTransform() : hero.GetTransform();
    carried.SetPosition(heroPos + dir * dragForce);
}

void BlackHoleController::CauseDmg(BaseHero& hero) {
    EnemyShot::HurtHero(hero, dmg);
}

// Shuts both gates, so trigger events during removal no longer start a pull.
void BlackHoleController::OnDespawn() {
    isStartDrag = false;
    isEnd = true;
}

}  // namespace Quarn::Game
