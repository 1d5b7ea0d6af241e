// PetManager: the run's deployed pets.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/TemplateHandles.h"
#include "engine/async/Awaitables.h"
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "framework/singletons/InSceneSingleton.h"
#include "run/PetConfig.h"
#include "run/RunForward.h"

namespace Engine {
class SceneObject;
class TemplateRegistry;
}  // namespace Engine

namespace Quarn::Common {
class GameSave;
}  // namespace Quarn::Common

namespace Quarn::Game {

class BasePet;

/// At the run's start-up, adds every owned pet's owned effect to the hero's sheet, grants the
/// battle scroll of every deployed pet and loads the deployed pets' models one after the other
/// beside the hero, adding each one's level-scaled stats when its model has arrived. A model
/// that cannot be loaded is reported and skipped: the pets after it still come. The run's
/// restart releases the models and the start-up of the new run deploys them again. A per-scene
/// singleton; main thread only.
class PetManager : public Framework::InSceneSingleton<PetManager> {
public:
    struct DeployedPet {
        std::string petId;
        Engine::Ref<BasePet> instance;
        Engine::InstanceHandle handle;
    };

    /// Parent of the models; the run's hero node when unset.
    Engine::Ref<Engine::SceneObject> petsRoot;
    /// The pet catalogue; the app root's loaded one when null.
    const PetConfig* petConfig = nullptr;
    /// Where the models are found; the run manager's registry when null.
    Engine::TemplateRegistry* templates = nullptr;

    /// Owned effects, battle scrolls, then the models (not awaited), and the boss handlers.
    virtual void Init(GameManager& gameManager, BaseHero* hero);
    /// Every deployed model walks, or stops walking.
    void SetPetMoving(bool isMoving);
    void PauseRunAnim(BaseEnemy* enemy);
    void ResumeRunAnim(BaseEnemy* enemy);
    /// Destroys every model, gives its load up and empties the list (also stops a spawning
    /// that is still going on).
    virtual void ReleaseAll();
    /// The deployed pet of that id, or null after the error "Pet <id> not found.".
    BasePet* GetPet(const std::string& id) const;
    /// Whether models are still being loaded.
    bool IsSpawning() const { return spawning_; }
    /// Finishes once every model of the current deployment has arrived or failed.
    Engine::WaitAwaiter WhenSpawned();
    /// The deployed pets, in the order their models arrived.
    const std::vector<DeployedPet>& Deployed() const { return _deployed; }

    /// 1 + 0.2 per five levels: the owned effect's multiple at that pet level.
    static float OwnedEffectTimes(int level);
    /// Adds the pet's level-scaled health and arrow and sword damage to the hero's sheet.
    void ApplyPetAttribute(const PetConfig::PetData& data,
                           const PetConfig::PetRarityConfig* rarity) const;

    /// The pet catalogue the run deploys from: petConfig, else the app root's loaded one.
    const PetConfig* Config() const;

    void OnDestroy() override;

private:
    Common::GameSave* Save() const;
    Engine::Task<void> SpawnPets(unsigned generation);
    void UnhookBossEvents();

    std::vector<DeployedPet> _deployed;
    Engine::Ref<GameManager> _gm;
    Engine::Ref<BaseHero> _hero;
    unsigned generation_ = 0;
    bool spawning_ = false;
    bool bossHooked_ = false;
};

}  // namespace Quarn::Game
