// PetManager: owned effects, battle scrolls and the models of the deployed pets.
#include "run/pets/PetManager.h"

#include <cmath>
#include <exception>

#include "creatures/hero/BaseHero.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/config/ResourcesManager.h"
#include "framework/save/GameSave.h"
#include "run/BuffHelper.h"
#include "run/GameManager.h"
#include "run/pets/BasePet.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollManager.h"

namespace Quarn::Game {

namespace {

// The deploy slots a save can fill; a save with more entries (a damaged or edited one) deploys
// only this many, so a record cannot make the start-up load models without end.
constexpr int kDeploySlots = 3;

// A pet without an entry in the save counts as level 0, which Init treats as not owned.
int PetLevel(const Common::GameSave& save, const std::string& id) {
    return save.Pet_Level.GetValueOrDefault(id, 0);
}

}  // namespace

const PetConfig* PetManager::Config() const {
    if (petConfig != nullptr) {
        return petConfig;
    }
    return Res::ResourcesManager::IsExist() ? Res::ResourcesManager::Instance()->PetConfig()
                                            : nullptr;
}

Common::GameSave* PetManager::Save() const {
    GameManager* run = _gm.Get();
    return run != nullptr ? run->SaveData() : nullptr;
}

float PetManager::OwnedEffectTimes(int level) {
    // The integer division comes first, so the multiple rises in steps: levels 1 to 4 give 1.0, 5
    // to 9 give 1.2 and level 12 gives 1.4.
    return 1.0f + 0.2f * static_cast<float>(level / 5);
}

void PetManager::Init(GameManager& gameManager, BaseHero* hero) {
    // Set before anything else, because Save() and the spawning reach the run through _gm.
    _gm = &gameManager;
    _hero = hero;
    const PetConfig* config = Config();
    Common::GameSave* save = Save();
    if (config == nullptr || save == nullptr) {
        Engine::Log::Error("PetManager: no pet catalogue or save; the run has no pets");
        return;
    }
    PlayerData& sheet = gameManager.m_PlayerData();
    // Walks the catalogue, not the deploy slots: an owned pet adds its effect whether or not it is
    // deployed, and a saved id the catalogue lacks adds nothing.
    for (const PetConfig::PetData& pet : config->PetDatas) {
        const int level = PetLevel(*save, pet.ID);
        if (level <= 0) {
            continue;
        }
        const float value =
            BuffHelper::GetBuffValueMultiple(pet.ownedEffect, OwnedEffectTimes(level));
        // An infinity or NaN added to the sheet would carry on into every sum made from it, so
        // only this pet's effect is dropped.
        if (!std::isfinite(value)) {
            Engine::Log::Error("PetManager: the owned effect of {} at level {} is no number",
                               pet.ID, level);
            continue;
        }
        sheet.GetBuffValue(pet.ownedEffect.key, value);
    }
    ScrollManager* scrolls = ScrollManager::Instance();
    // Without a scroll manager the catalogue is null too, so entry stays null in the loop below
    // and the call through scrolls is not reached.
    const ScrollContainer* catalogue = scrolls != nullptr ? scrolls->Catalogue() : nullptr;
    for (int slot = 0; slot < kDeploySlots; ++slot) {
        // An unfilled slot gives an empty id, which is skipped without an error.
        const std::string id = save->Pet_Slot.GetValueOrDefault(slot).value_or("");
        const PetConfig::PetData* pet = id.empty() ? nullptr : config->GetPet(id);
        if (pet == nullptr || PetLevel(*save, id) <= 0 || pet->battleEffect == nullptr) {
            continue;
        }
        const ScrollData* entry =
            catalogue != nullptr ? catalogue->GetByConfig(pet->battleEffect.get()) : nullptr;
        if (entry == nullptr || entry->Config == nullptr) {
            Engine::Log::Error("PetManager: the battle scroll of {} is not in the catalogue", id);
            continue;
        }
        scrolls->TriggerScroll(entry->Config.get());
    }
    // The new number makes a spawning left over from an earlier deployment stale. spawning_ goes
    // up before the task starts, because a deployment with nothing to load can finish without
    // waiting and lowers the flag itself.
    const unsigned generation = ++generation_;
    spawning_ = true;
    SpawnPets(generation).Detach();
    // Init runs again after a restart while the handlers stay hooked through ReleaseAll; the flag
    // keeps them from being added twice.
    if (!bossHooked_) {
        gameManager.OnBigBossMeet.Add(this, &PetManager::PauseRunAnim);
        gameManager.OnBigBossDeath.Add(this, &PetManager::ResumeRunAnim);
        bossHooked_ = true;
    }
}

// Loads one model at a time. The generation passed in is the number of the deployment that started
// this coroutine; once it differs from generation_, ReleaseAll or a newer Init has taken over and
// the coroutine ends.
Engine::Task<void> PetManager::SpawnPets(unsigned generation) {
    const PetConfig* config = Config();
    Common::GameSave* save = Save();
    Engine::TemplateRegistry* registry =
        templates != nullptr ? templates : (_gm ? _gm->templates : nullptr);
    // Copied first: the save's table may change while the models load.
    std::vector<std::pair<int, std::string>> slots;
    if (save != nullptr) {
        for (std::size_t i = 0; i < save->Pet_Slot.keyList.size(); ++i) {
            const std::string id =
                save->Pet_Slot.GetValueOrDefault(save->Pet_Slot.keyList[i]).value_or("");
            if (id.empty()) {
                continue;
            }
            // Only filled slots count towards the limit: with five entries of which two are empty,
            // all three pets are deployed, while a fourth filled one is logged and left out.
            if (slots.size() == static_cast<std::size_t>(kDeploySlots)) {
                Engine::Log::Error("PetManager: more than {} deployed pets; {} is left out",
                                   kDeploySlots, id);
                continue;
            }
            slots.emplace_back(save->Pet_Slot.keyList[i], id);
        }
    }
    for (const auto& [slot, id] : slots) {
        if (generation != generation_) {
            co_return;
        }
        const PetConfig::PetData* data = config != nullptr ? config->GetPet(id) : nullptr;
        if (data == nullptr) {
            Engine::Log::Error("PetManager: the deployed pet {} is not in the catalogue", id);
            continue;
        }
        Engine::SceneObject* parent = petsRoot.Get();
        if (parent == nullptr && _gm) {
            parent = _gm->GetHeros();
        }
        if (registry == nullptr || !registry->Contains(data->pet3DPrefab)) {
            // One missing model must not cost the player the pets deployed after it.
            Engine::Log::Error("PetManager: the model '{}' of pet {} cannot be loaded; skipped",
                               data->pet3DPrefab, id);
            continue;
        }
        Engine::InstanceHandle handle = registry->InstantiateAsync(data->pet3DPrefab, parent);
        co_await handle.Completion();
        Engine::SceneObject* model = handle.Get();
        // The deployment may have ended during the wait. This model is not in _deployed yet, so
        // ReleaseAll could not reach its handle and it has to be released here. spawning_ is left
        // alone, since it may already belong to a newer deployment.
        if (generation != generation_) {
            handle.Release();
            co_return;
        }
        if (model == nullptr) {
            Engine::Log::Error("PetManager: the model '{}' of pet {} failed to load: {}",
                               data->pet3DPrefab, id, handle.Error());
            continue;
        }
        BasePet* pet = model->GetComponent<BasePet>();
        // A model without its own BasePet gets one with the default offsets and empty roar and
        // shoot names, so it runs and walks but plays neither of those two.
        if (pet == nullptr) {
            pet = &model->AddComponent<BasePet>();
        }
        BaseHero* hero = _hero.Get();
        pet->gameManager = _gm;
        pet->Setup(hero != nullptr ? &hero->GetSceneObject() : nullptr, data, slot);
        // config cannot be null here, because data was found through it.
        ApplyPetAttribute(*data, config->GetRarityConfig(data->rarity));
        _deployed.push_back(DeployedPet{id, Engine::Ref<BasePet>(pet), handle});
    }
    // Reached even when some pets were skipped, so WhenSpawned finishes after failures as well.
    if (generation == generation_) {
        spawning_ = false;
    }
}

void PetManager::ApplyPetAttribute(const PetConfig::PetData& data,
                                   const PetConfig::PetRarityConfig* rarity) const {
    Common::GameSave* save = Save();
    GameManager* run = _gm.Get();
    if (run == nullptr || save == nullptr) {
        return;
    }
    const int level = PetLevel(*save, data.ID);
    float coefficient = 1.0f;
    if (rarity != nullptr) {
        // Level 1 gives the plain base stats, as the exponent is level - 1. With an AbilityCoef of
        // 1.5, level 3 gives 2.25, and a Health of 10 then adds floor(22.5) = 22. The max keeps
        // level 0 at a coefficient of 1.
        coefficient = std::pow(rarity->AbilityCoef, static_cast<float>(std::max(level - 1, 0)));
    } else {
        Engine::Log::Error("PetManager: no rarity row for pet {}; its stats do not grow", data.ID);
    }
    PlayerData& sheet = run->m_PlayerData();
    const std::pair<const char*, float> stats[] = {{"Health", data.Health},
                                                   {"NormalAtk_ExtraDmg", data.ArrowAtk},
                                                   {"Skill_ExtraDmg", data.SwordAtk}};
    for (const auto& [key, base] : stats) {
        const float value = std::floor(coefficient * base);
        // Checked per stat, so one bad number does not cost the pet its other two.
        if (!std::isfinite(value)) {
            Engine::Log::Error("PetManager: the {} of pet {} at level {} is no number", key,
                               data.ID, level);
            continue;
        }
        sheet.GetBuffValue(key, value);
    }
}

Engine::WaitAwaiter PetManager::WhenSpawned() {
    // The condition holds a Ref instead of this, so a wait that outlives the manager ends rather
    // than reading a destroyed object.
    const Engine::Ref<PetManager> self(this);
    return Engine::WaitUntil([self] {
        const PetManager* manager = self.Get();
        return manager == nullptr || !manager->spawning_;
    });
}

// Changes only the walk flag; the run flag keeps whatever InitAnimation or the boss handlers last
// set.
void PetManager::SetPetMoving(bool isMoving) {
    for (const DeployedPet& deployed : _deployed) {
        if (BasePet* pet = deployed.instance.Get()) {
            pet->PlayWalk(isMoving);
        }
    }
}

// Reaches only models that have arrived. A pet still loading is not in the list and starts with
// the animation InitAnimation picks for it.
void PetManager::PauseRunAnim(BaseEnemy* /*enemy*/) {
    for (const DeployedPet& deployed : _deployed) {
        if (BasePet* pet = deployed.instance.Get()) {
            pet->PlayRun(false);
        }
    }
}

void PetManager::ResumeRunAnim(BaseEnemy* /*enemy*/) {
    for (const DeployedPet& deployed : _deployed) {
        if (BasePet* pet = deployed.instance.Get()) {
            pet->PlayRun(true);
        }
    }
}

void PetManager::ReleaseAll() {
    // Stops a waiting SpawnPets, which then releases its own model. It returns without lowering
    // spawning_, so the flag is cleared here; otherwise WhenSpawned would go on waiting.
    ++generation_;
    spawning_ = false;
    for (DeployedPet& deployed : _deployed) {
        if (BasePet* pet = deployed.instance.Get()) {
            pet->Despawn();
        }
        // Released even if the model is already gone, since the handle is held separately from the
        // instance.
        deployed.handle.Release();
    }
    _deployed.clear();
}

// The first entry with the id decides. If its model has since been destroyed, the result is null
// without the error.
BasePet* PetManager::GetPet(const std::string& id) const {
    for (const DeployedPet& deployed : _deployed) {
        if (deployed.petId == id) {
            return deployed.instance.Get();
        }
    }
    Engine::Log::Error("Pet {} not found.", id);
    return nullptr;
}

void PetManager::UnhookBossEvents() {
    GameManager* run = _gm.Get();
    // Without a run there are no events left to remove the handlers from.
    if (!bossHooked_ || run == nullptr) {
        return;
    }
    run->OnBigBossMeet.Remove(this, &PetManager::PauseRunAnim);
    run->OnBigBossDeath.Remove(this, &PetManager::ResumeRunAnim);
    bossHooked_ = false;
}

// The run's events hold a pointer to this manager, so the handlers have to come off before it
// goes. The new generation number tells a spawning still under way that its deployment is over.
void PetManager::OnDestroy() {
    ++generation_;
    UnhookBossEvents();
}

}  // namespace Quarn::Game
