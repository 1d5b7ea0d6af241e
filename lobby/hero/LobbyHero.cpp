// LobbyHero: the hero on the lobby's battle page, shooting and carrying swords as its build does.
#include "lobby/hero/LobbyHero.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <string>
#include <utility>

#include "engine/assets/NamedObjectPool.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/anim/Animator.h"
#include "framework/config/ResourcesManager.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "run/PetConfig.h"
#include "run/PlayerData.h"
#include "run/pets/BasePet.h"
#include "run/weapons/Projectile.h"
#include "scrolls/BaseGameScroll.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollData.h"
#include "scrolls/core/ScrollBookPreset.h"

namespace Quarn::Lobby {

// Defined here, where PlayerData and NamedObjectPool are complete types, which the smart pointer
// members need in order to destroy them.
LobbyHero::LobbyHero() = default;
LobbyHero::~LobbyHero() = default;

// A catalogue set on the hero itself wins over the shared one, so the hero can run without a
// resource manager. Pets() follows the same rule.
const Game::ScrollContainer* LobbyHero::Scrolls() const {
    if (scrollCatalogue != nullptr) {
        return scrollCatalogue;
    }
    return Res::ResourcesManager::IsExist() ? Res::ResourcesManager::Instance()->ScrollContainer()
                                            : nullptr;
}

const Game::PetConfig* LobbyHero::Pets() const {
    if (petConfig != nullptr) {
        return petConfig;
    }
    return Res::ResourcesManager::IsExist() ? Res::ResourcesManager::Instance()->PetConfig()
                                            : nullptr;
}

void LobbyHero::OnCreate() {
    objPool_ = std::make_unique<Engine::NamedObjectPool>(GetWorld(), "LobbyArrowPool");
    if (Engine::Animator* anim = animator.Get()) {
        anim->SetBool("Walk", true);
    }
}

// Reading the build again on every enable means that scrolls changed while the hero was switched
// off take effect when it comes back.
void LobbyHero::OnEnable() {
    Refresh();
}

// Pets are spawned once for the current slots, and every later equip event rebuilds the whole set.
// Detach lets the loading go on without anyone awaiting it.
void LobbyHero::OnStart() {
    SpawnAndWireDeployedPets().Detach();
    subscriptions_.Add(Bus::Subscribe<Bus::OnPetEquip>(this, &LobbyHero::SpawnPets));
}

// Works out the hero's figures from the save and applies them to arrows, swords and pets.
// PlayerData is made anew each time rather than adjusted, so bonuses from scrolls no longer
// equipped cannot linger or add up twice.
void LobbyHero::Refresh() {
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    // Without a save a default PlayerData is used, so data_ is set in either case and the reads
    // further down need no check.
    data_ = save != nullptr ? std::make_unique<Game::PlayerData>(*save)
                            : std::make_unique<Game::PlayerData>();
    if (save != nullptr) {
        if (const Game::ScrollContainer* catalogue = Scrolls()) {
            // The equipped set's scrolls, unknown names left out (the lookup says which).
            for (const Game::ScrollData* scroll : Game::PresetScrolls(*save, *catalogue)) {
                if (scroll->Config) {
                    scroll->Config->AddIntoPlayerData(*data_);
                }
            }
        }
    }
    // Despite its name this is the time in seconds between volleys: OnUpdate loads it into the
    // countdown, and SetSpeed inverts it.
    ArrowFreq = data_->NormalAtk_CoolDownMultiplier.Value();
    // The stat is a bonus on top of the base speed. A bonus of 0 gives a factor of 1 and arrows at
    // 30, while a bonus of 0.5 gives 1.5 and 45.
    ArrowSpeed = data_->NormalAtk_ExtraFlySpeed.Value() + 1.0f;
    ArrowCount = data_->NormalAtk_UnitCount.Value();
    SwordCount = data_->Skill_UnitCount.Value();
    SetSpeed();
    // Needs the SwordCount just read, since it adds or removes swords to match that number.
    SummonSword();
    for (const Game::PetManager::DeployedPet& pet : _deployed) {
        if (Game::BasePet* live = pet.instance.Get()) {
            live->InitAnimation();
        }
    }
}

void LobbyHero::SetSpeed() {
    // A zero or negative interval would ask for an endless animation speed.
    attackStateSpeed = ArrowFreq > 0.0f ? 1.0f / ArrowFreq : 1.0f;
}

void LobbyHero::OnUpdate() {
    m_arrowCD -= GetWorld().GetTime().deltaTime;
    if (m_arrowCD < 0.0f) {
        // The countdown is set, not added to, so time past zero is dropped and a long frame fires
        // one volley rather than several to catch up.
        m_arrowCD = ArrowFreq;
        ShootArrow();
    }
}

// Fires one volley, fanned out evenly around the hero's forward direction.
void LobbyHero::ShootArrow() {
    int count = ArrowCount;
    // One roll for the whole volley, not one per arrow: it adds a single extra arrow when the
    // random value falls below the rate.
    if (data_ && random_.Value() < data_->NormalAtk_AddtionalArrowRate.Value()) {
        ++count;
    }
    if (Engine::Animator* anim = animator.Get()) {
        anim->SetTrigger("BasicAttack");
    }
    // The count goes up and the old directions are cleared before the early return, so a volley
    // that fires no arrows still counts and leaves lastVolley_ empty.
    ++volleys_;
    lastVolley_.clear();
    if (count <= 0 || !objPool_ || !arrowTemplate.IsValid()) {
        return;
    }
    const Engine::Transform& self = GetSceneObject().GetTransform();
    const glm::vec3 forward = self.Forward();
    const glm::vec3 right = self.Right();
    const glm::vec3 start = self.Position() + glm::vec3(0.0f, projectileOffsetY, 0.0f);
    Engine::SceneObject* root = castObjRoot.Get();
    for (int i = 0; i < count; ++i) {
        Engine::SceneObject* arrow =
            objPool_->Spawn(arrowTemplate, start, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), root);
        if (arrow == nullptr) {
            continue;
        }
        // The return to the pool is booked at once, with kArrowLife as the delay, so every spawned
        // arrow is taken back even if it carries no Projectile.
        objPool_->Despawn(arrow, kArrowLife);
        Engine::Transform& placed = arrow->GetTransform();
        // Pooled arrows are reused and the parent may affect them, so the scale is set afresh for
        // each shot.
        placed.SetLocalScale(glm::vec3(1.0f));
        placed.SetLocalPosition(placed.LocalPosition() + glm::vec3(0.0f, projectileOffsetY, 0.0f) +
                                0.5f * forward);
        // Centres the fan on zero: 3 arrows get -1, 0 and 1 times the spread, 2 arrows get -0.5
        // and 0.5, and a single arrow flies straight ahead.
        const float side =
            (static_cast<float>(i) - static_cast<float>(count - 1) / 2.0f) * kArrowSpread;
        const glm::vec3 direction = forward + side * right;
        lastVolley_.push_back(direction);
        if (auto* projectile = arrow->GetComponent<Game::Projectile>()) {
            projectile->Setup(nullptr, ArrowSpeed * 30.0f, std::numeric_limits<float>::max(), 0,
                              direction);
        }
    }
}

// Brings the number of live swords to SwordCount by making or destroying only the difference, so
// repeated refreshes leave the existing swords where they are.
void LobbyHero::SummonSword() {
    Engine::SceneObject* root = castObjRoot.Get();
    // Swords destroyed from outside (with their parent) no longer count.
    std::erase_if(summonSwords, [](const Engine::Ref<Engine::SceneObject>& sword) {
        return sword.Get() == nullptr || sword->IsDestroyed();
    });
    // A negative count is raised to 0 before the cast, since as an unsigned number it would become
    // huge and the loop below would keep making swords.
    const std::size_t wanted = static_cast<std::size_t>(std::max(SwordCount, 0));
    while (summonSwords.size() < wanted && swordTemplate.IsValid()) {
        Engine::SceneObject* sword = swordTemplate.Instantiate(GetWorld(), root);
        if (sword == nullptr) {
            break;
        }
        const glm::vec3 r = random_.InsideUnitSphere();
        // Scatters the swords around the offset so they do not overlap exactly: up to 1 unit
        // either way in x and y, but only 0 to 0.5 in z, where the absolute value keeps them on
        // one side.
        sword->GetTransform().SetLocalPosition(
            {swordOffset.x + r.x, swordOffset.y + r.y, swordOffset.z + 0.5f * std::abs(r.z)});
        summonSwords.emplace_back(sword);
    }
    // The oldest swords go first. Each is destroyed before its entry is erased, because the entry
    // is what leads to the object.
    while (summonSwords.size() > wanted) {
        summonSwords.front()->Destroy();
        summonSwords.erase(summonSwords.begin());
    }
}

void LobbyHero::SpawnPets(Event::EventArgs&) {
    SpawnAndWireDeployedPets().Detach();
}

// Clears the current pets and loads the deployed ones one after another. Missing rows, unknown
// models and failed loads are logged and skipped, so one bad pet does not keep the rest from
// appearing.
Engine::Task<void> LobbyHero::SpawnAndWireDeployedPets() {
    ReleaseAll();
    // Each rebuild takes its own number. If another starts while this one waits for a model, the
    // numbers differ on resuming and this one gives up, so two quick equips cannot leave two sets
    // of pets.
    const unsigned generation = ++petGeneration_;
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    const Game::PetConfig* config = Pets();
    if (save == nullptr || config == nullptr) {
        co_return;
    }
    // Copied first: the slots may change while a model loads.
    std::vector<std::pair<int, std::string>> slots;
    for (int slot : save->Pet_Slot.keyList) {
        const std::string id = save->Pet_Slot.GetValueOrDefault(slot).value_or("");
        if (!id.empty()) {
            slots.emplace_back(slot, id);
        }
    }
    for (const auto& [slot, id] : slots) {
        const Game::PetConfig::PetData* row = config->GetPet(id);
        if (row == nullptr) {
            Engine::Log::Error("LobbyHero: the deployed pet {} is not in the catalogue", id);
            continue;
        }
        if (templates == nullptr || !templates->Contains(row->pet3DPrefab)) {
            Engine::Log::Error("LobbyHero: the model '{}' of pet {} cannot be loaded; skipped",
                               row->pet3DPrefab, id);
            continue;
        }
        Engine::InstanceHandle handle =
            templates->InstantiateAsync(row->pet3DPrefab, petsRoot.Get());
        co_await handle.Completion();
        if (generation != petGeneration_) {
            // A newer rebuild took over: this model is not one of its.
            if (Engine::SceneObject* late = handle.Get()) {
                late->Destroy();
            }
            handle.Release();
            co_return;
        }
        Engine::SceneObject* model = handle.Get();
        if (model == nullptr) {
            Engine::Log::Error("LobbyHero: the model of pet {} failed to load: {}", id,
                               handle.Error());
            continue;
        }
        auto* pet = model->GetComponent<Game::BasePet>();
        // A model without a pet component is given one, so that Setup and the later Refresh and
        // ReleaseAll calls work on it like on any other.
        if (pet == nullptr) {
            pet = &model->AddComponent<Game::BasePet>();
        }
        pet->Setup(&GetSceneObject(), row, slot);
        model->GetTransform().SetLocalScale(glm::vec3(3.0f));
        // The handle is kept with the pet, as ReleaseAll has to release it when the pet goes.
        _deployed.push_back({id, pet, std::move(handle)});
    }
}

// Each pet is despawned before its handle is released, so the instance is finished with while its
// handle is still held. A pet that has already gone still has its handle released.
void LobbyHero::ReleaseAll() {
    for (Game::PetManager::DeployedPet& pet : _deployed) {
        if (Game::BasePet* live = pet.instance.Get()) {
            live->Despawn();
        }
        pet.handle.Release();
    }
    _deployed.clear();
}

void LobbyHero::OnDestroy() {
    // Changing the number first marks any load still under way as outdated, so its model is not
    // meant to join the list that is emptied next.
    ++petGeneration_;
    ReleaseAll();
    subscriptions_.Clear();
    summonSwords.clear();
    objPool_.reset();
}

}  // namespace Quarn::Lobby
