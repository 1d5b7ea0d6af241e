// Deployed pets in a run: owned effects, stats on arrival, a model that fails, and a restart.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/MainManager.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/SceneManager.h"
#include "framework/events/Dispatcher.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "run/GameManager.h"
#include "run/pets/BasePet.h"
#include "run/pets/PetManager.h"
#include "tests/app/RunSceneFixture.h"

namespace Quarn::Game {
namespace {

// Plays a run with two owned and deployed pets, one of which names a model that is not registered.
// SetUp gives both the same stats, so differences in the result come from level, slot and model.
// The test writes levels and slots into the save, hooks the scene load to hand over the
// configuration, and starts the run. Once spawning ends it checks the pets and the sheet, then
// restarts and checks again.
class PetDeployTest : public Testing::RunSceneFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        const std::pair<const char*, const char*> pets[] = {{"Broken", "NoSuchModel"},
                                                            {"Fox", "FoxModel"}};
        for (const auto& [id, model] : pets) {
            PetConfig::PetData& pet = config.PetDatas.emplace_back();
            pet.ID = id;
            pet.Health = 40.7f;
            pet.ArrowAtk = 3.9f;
            pet.rarity = Common::ItemRarity::Rare;
            pet.ownedEffect = {"CritRate", 0.01f};
            pet.pet3DPrefab = model;
        }
        // The rarity has to match the one given to the pets above, as their growth of 1.1 per
        // level is found through it.
        config.PetRarityConfigs.push_back({Common::ItemRarity::Rare, 1.0f, 1.0f, 1.1f});
    }

    PetConfig config;
};

TEST_F(PetDeployTest, AFailingModelDoesNotStopTheNextPetAndARestartRedeploys) {
    Common::GameSave& save = StartPastLogin();
    save.Pet_Level.Set("Broken", 1);
    save.Pet_Level.Set("Fox", 3);
    save.Pet_Slot.Set(0, std::string("Broken"));
    save.Pet_Slot.Set(1, std::string("Fox"));
    app->Services().templates->Register("FoxModel", [](Engine::SceneObject&) {});
    // The pet manager is reached once its scene has loaded, so the configuration is set from this
    // handler, which must be added before the run is started.
    World().GetSceneManager().sceneLoaded.Add([this](Engine::Scene& scene, Engine::LoadMode) {
        if (scene.Name() == "PrototypeScene") {
            PetManager::Instance()->petConfig = &config;
        }
    });
    ASSERT_NO_FATAL_FAILURE(PlayUntilStarted());
    PetManager& pets = *PetManager::Instance();
    ASSERT_TRUE(driver->RunUntil([&] { return !pets.IsSpawning(); }, 20));

    ASSERT_EQ(pets.Deployed().size(), 1U) << "the broken model is skipped, the fox still comes";
    BasePet* fox = pets.GetPet("Fox");
    ASSERT_NE(fox, nullptr);
    // The offset follows the slot and not the order of arrival: the fox sits in slot 1 and keeps
    // that place though slot 0 stayed empty.
    EXPECT_EQ(fox->localOffset, fox->slot1Offset);
    EXPECT_EQ(fox->GetSceneObject().Parent(), GameManager::Instance()->GetHeros());
    PlayerData& sheet = GameManager::Instance()->m_PlayerData();
    // Twice 0.01: the owned effect needs neither a working model nor a place in the run.
    EXPECT_FLOAT_EQ(sheet.CritRate.Value(), 0.02f) << "both owned pets add their owned effect";
    // A sheet built from the same save without the pets' arrival, so the subtraction leaves just
    // what deployment added. At level 3 the factor is 1.1 x 1.1 = 1.21, and 1.21 x 3.9 = 4.719
    // gives 4.
    const PlayerData withoutPets(save);
    EXPECT_EQ(sheet.NormalAtk_ExtraDmg.Value() - withoutPets.NormalAtk_ExtraDmg.Value(), 4.0f)
        << "floor(1.21 x 3.9) once, for the fox";

    // Taken before the restart, because the raw pointer must not be used once the old pet is
    // destroyed.
    const Engine::Ref<BasePet> first(fox);
    GameManager::Instance()->GameRestart();
    ASSERT_TRUE(driver->RunUntil([&] { return !pets.IsSpawning(); }, 20));
    driver->RunFrames(1);
    EXPECT_FALSE(first) << "the old model went with the restart";
    ASSERT_EQ(pets.Deployed().size(), 1U);
    EXPECT_NE(pets.GetPet("Fox"), nullptr);
}

}  // namespace
}  // namespace Quarn::Game
