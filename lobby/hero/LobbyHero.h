// LobbyHero: the hero on the lobby's battle page, shooting and carrying swords as its build does.
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "run/pets/PetManager.h"

namespace Engine {
class Animator;
class NamedObjectPool;
class SceneObject;
class TemplateRegistry;
}  // namespace Engine
namespace Quarn::Common {
class GameSave;
}
namespace Quarn::Game {
class PlayerData;
class PetConfig;
class ScrollContainer;
}  // namespace Quarn::Game

namespace Quarn::Lobby {

/// A preview of the player's build, not a part of any run: each time it is enabled it makes a
/// throw-away hero sheet from the save (permanent enhancements, then the equipped scroll set's
/// lobby effects) and takes the volley interval, arrow speed, arrows per volley, extra-arrow
/// chance and sword count from it. It shoots a fanned volley whenever its interval runs out and
/// keeps as many swords around it as the sheet has. The deployed pets' models run beside it,
/// rebuilt at start and on every "OnPetEquip". Nothing it does touches the save.
class LobbyHero : public Engine::Component {
public:
    /// Height above the hero at which arrows appear.
    static constexpr float projectileOffsetY = 1.3f;
    /// Sideways step between neighbouring arrows of a volley.
    static constexpr float kArrowSpread = 0.12f;
    /// Seconds an arrow flies before it goes back to the pool.
    static constexpr float kArrowLife = 3.0f;

    glm::vec3 swordOffset{1.0f, 2.0f, -1.0f};
    Engine::Ref<Engine::Animator> animator;
    Engine::ObjectTemplate arrowTemplate;
    Engine::ObjectTemplate swordTemplate;
    Engine::Ref<Engine::SceneObject> castObjRoot;
    Engine::Ref<Engine::SceneObject> petsRoot;
    /// Where the pet models are found (the app's registry, set by the scene).
    Engine::TemplateRegistry* templates = nullptr;
    /// The catalogues; the loaded ones when null.
    const Game::ScrollContainer* scrollCatalogue = nullptr;
    const Game::PetConfig* petConfig = nullptr;

    float m_arrowCD = 0.0f;
    float ArrowFreq = 0.25f;
    float ArrowSpeed = 1.0f;
    int ArrowCount = 3;
    int SwordCount = 5;
    /// The attack state's playback speed: one attack animation per volley interval.
    float attackStateSpeed = 1.0f;

    LobbyHero();
    ~LobbyHero() override;

    /// The preview sheet of the last enabling (null before the first).
    const Game::PlayerData* Data() const { return data_.get(); }
    const std::vector<Engine::Ref<Engine::SceneObject>>& Swords() const { return summonSwords; }
    const std::vector<Game::PetManager::DeployedPet>& Deployed() const { return _deployed; }
    /// Volleys shot so far, and the directions of the last one.
    int VolleyCount() const { return volleys_; }
    const std::vector<glm::vec3>& LastVolley() const { return lastVolley_; }
    /// Reseeds the extra-arrow draw (tests).
    void SeedRandom(std::uint64_t seed) { random_.Seed(seed); }

    /// Rebuilds the sheet from the save and applies it (what each enabling does).
    void Refresh();
    /// "OnPetEquip": the pet models are rebuilt.
    void SpawnPets(Event::EventArgs& args);
    Engine::Task<void> SpawnAndWireDeployedPets();
    void ReleaseAll();
    void SetSpeed();
    void SummonSword();
    void ShootArrow();

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    const Game::ScrollContainer* Scrolls() const;
    const Game::PetConfig* Pets() const;

    std::unique_ptr<Engine::NamedObjectPool> objPool_;
    std::unique_ptr<Game::PlayerData> data_;
    std::vector<Engine::Ref<Engine::SceneObject>> summonSwords;
    std::vector<Game::PetManager::DeployedPet> _deployed;
    Engine::Random random_{1};
    std::vector<glm::vec3> lastVolley_;
    int volleys_ = 0;
    // Each rebuild of the pet models gets a number; an older one still waiting gives up.
    unsigned petGeneration_ = 0;
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Lobby
