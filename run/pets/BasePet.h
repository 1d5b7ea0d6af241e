// BasePet: the component on a deployed pet's model.
#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "run/PetConfig.h"
#include "run/RunForward.h"

namespace Engine {
class Animator;
class SceneObject;
}  // namespace Engine

namespace Quarn::Game {

/// Places a pet model at its deploy slot beside the hero and plays its animations (run, walk,
/// idle, roar, shoot). The pet does no per-frame work: it is a child of the hero's node and
/// moves with it. Its attacks are the pet scrolls, which find it through PetManager::GetPet.
class BasePet : public Engine::Component {
public:
    /// The run the pet follows the hero in, handed in by the pet manager before Setup.
    Engine::Ref<GameManager> gameManager;
    Engine::Ref<Engine::Animator> animator;
    glm::vec3 localOffset{0.0f};
    glm::vec3 slot0Offset{-0.6f, 0.0f, -0.3f};
    glm::vec3 slot1Offset{0.6f, 0.0f, -0.3f};
    glm::vec3 slot2Offset{0.4f, 0.0f, -0.8f};
    std::string trigWalk = "isWalking";
    std::string trigRun = "isRunning";
    std::string trigSkill;
    std::string trigShoot;

    /// Keeps the hero's node, takes the first animator under the model when none is set,
    /// places the model at the slot's offset in the hero's space and starts its animation.
    void Setup(Engine::SceneObject* hero, const PetConfig::PetData* data, int slotIndex);
    /// The offset of deploy slot 0, 1 or 2; any other index logs an error and gives slot 2's.
    glm::vec3 ResolveOffsetBySlot(int idx) const;
    /// Idle in the tower, the run animation everywhere else.
    void InitAnimation();
    void PlayRun(bool value);
    void PlayWalk(bool value);
    void PlayIdle();
    void PlayRoar();
    void PlayShoot();
    /// Destroys the model.
    void Despawn();
    void ActivateSkills() {}

    Engine::SceneObject* Hero() const { return _hero.Get(); }

private:
    Engine::Ref<Engine::SceneObject> _hero;
};

}  // namespace Quarn::Game
