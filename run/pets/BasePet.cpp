// BasePet: slot placement and animation of a deployed pet's model.
#include "run/pets/BasePet.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/anim/Animator.h"
#include "framework/playstate/PlayState.h"
#include "run/GameManager.h"

namespace Quarn::Game {

// Places a pet's model once and from then on only switches its animator. Setup stores the hero,
// finds an animator, positions the model and then picks the first animation. That last step reads
// the run through gameManager, so the reference has to be set before Setup. Without an animator
// the Play methods do nothing.
void BasePet::Setup(Engine::SceneObject* hero, const PetConfig::PetData* /*data*/, int slotIndex) {
    _hero = hero;
    if (!animator) {
        animator = GetSceneObject().GetComponentInChildren<Engine::Animator>(true);
    }
    localOffset = ResolveOffsetBySlot(slotIndex);
    if (hero != nullptr) {
        GetTransform().SetPosition(hero->GetTransform().TransformPoint(localOffset));
    }
    InitAnimation();
}

glm::vec3 BasePet::ResolveOffsetBySlot(int idx) const {
    switch (idx) {
        case 0:
            return slot0Offset;
        case 1:
            return slot1Offset;
        case 2:
            return slot2Offset;
        default:
            Engine::Log::Error("OutOfIndex... pet slot {}", idx);
            return slot2Offset;
    }
}

void BasePet::InitAnimation() {
    const GameManager* run = gameManager.Get();
    // A missing PlayState or run counts as being outside the tower, so the pet starts running.
    if (Main::PlayState::IsExist() && run != nullptr && run->CurMode() == Main::GameMode::Main) {
        PlayIdle();
    } else {
        PlayRun(true);
    }
}

void BasePet::PlayRun(bool value) {
    if (Engine::Animator* anim = animator.Get()) {
        anim->SetBool(trigRun, value);
    }
}

void BasePet::PlayWalk(bool value) {
    if (Engine::Animator* anim = animator.Get()) {
        anim->SetBool(trigWalk, value);
    }
}

// Idle has no flag of its own: it is what remains when running and walking are both off.
void BasePet::PlayIdle() {
    PlayRun(false);
    PlayWalk(false);
}

void BasePet::PlayRoar() {
    // trigSkill is empty by default; such a pet has no roar to play.
    if (Engine::Animator* anim = animator.Get(); anim != nullptr && !trigSkill.empty()) {
        anim->Play(trigSkill);
    }
}

void BasePet::PlayShoot() {
    if (Engine::Animator* anim = animator.Get(); anim != nullptr && !trigShoot.empty()) {
        anim->Play(trigShoot);
    }
}

void BasePet::Despawn() {
    GetSceneObject().Destroy();
}

}  // namespace Quarn::Game
