// The terrain chain: laid piece by piece from behind the start, recycled behind the hero.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/TemplateRegistry.h"
#include "engine/core/LogCapture.h"
#include "framework/events/BusEvents.h"
#include "run/world/TerrainManager.h"
#include "run/world/WorldGenerator.h"
#include "tests/content/run/stage/StageFixture.h"

namespace Quarn::Testing {

namespace {

using Map::EnvironmentConfig;
using Map::TerrainManager;

// Builds a scenery whose pieces are each 20 long. It comes back as a shared pointer, and the tests
// compare pointers to tell which scenery the terrain has chosen. The green of 0.8 in its light
// colour is the value the tint test looks for.
std::shared_ptr<EnvironmentConfig> Scenery(std::vector<std::string> pieces, std::string dome = {}) {
    auto config = std::make_shared<EnvironmentConfig>();
    config->Length = 20.0f;
    config->pieces = std::move(pieces);
    config->skyDome = std::move(dome);
    config->mainLightColor = Engine::Color{0.9f, 0.8f, 0.7f, 1.0f};
    return config;
}

// The terrain lays its pieces under mapRoot and its dome under the hero, so the tests count
// children there. Make() must run before anything reads terrain.
class TerrainManagerTest : public StageFixture {
protected:
    TerrainManagerTest() : templates(world) {
        // The builders add nothing to the objects, since names, parents and positions are enough
        // for the tests. The key "Missing" is not among them, which the missing-piece test relies
        // on.
        for (const char* key : {"Ground0", "Ground1", "Ground2", "Ground3", "Dome", "Other"}) {
            templates.Register(key, [](Engine::SceneObject&) {});
        }
        mapRoot = &world.CreateObject("MapRoot");
    }

    TerrainManager& Make(std::shared_ptr<const EnvironmentConfig> fallback) {
        terrain = &world.CreateObject("Terrain").AddComponent<TerrainManager>();
        terrain->templates = &templates;
        terrain->defaultTerrain = std::move(fallback);
        terrain->mapRoot = mapRoot;
        terrain->heroRoot = heroObject;
        terrain->gameManager = manager;
        terrain->mainLight = [this](const Engine::Color& color) { tints.push_back(color); };
        return *terrain;
    }
    /// The z of each piece of the chain, in chain order.
    std::vector<float> ChainZ() const {
        std::vector<float> z;
        for (const auto& piece : terrain->curActiveTerrains) {
            // A lost piece shows up as -999, a place no chain here reaches, so the comparison
            // fails instead of the test crashing.
            z.push_back(piece ? piece->GetTransform().Position().z : -999.0f);
        }
        return z;
    }
    void HeroAt(float z) { heroObject->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, z)); }

    Engine::TemplateRegistry templates;
    Engine::SceneObject* mapRoot = nullptr;
    TerrainManager* terrain = nullptr;
    std::vector<Engine::Color> tints;
};

const std::vector<std::string> kFour{"Ground0", "Ground1", "Ground2", "Ground3"};

TEST_F(TerrainManagerTest, FourPiecesOfTwentyLieFromMinusFiveToSeventyFiveAndLeapfrogTheHero) {
    Make(Scenery(kFour));
    Frames(10);
    // The chain starts at -5 and adds 20 per piece; currentCreatedPos is where the next piece
    // would go, 55 + 20 = 75.
    EXPECT_EQ(ChainZ(), (std::vector<float>{-5.0f, 15.0f, 35.0f, 55.0f}));
    EXPECT_FLOAT_EQ(terrain->currentCreatedPos, 75.0f);
    EXPECT_EQ(terrain->createdTerrainConfig, terrain->curTerrainConfig);
    EXPECT_EQ(terrain->curActiveTerrains.front()->Parent(), mapRoot);

    HeroAt(17.5f);
    Frame();
    EXPECT_FLOAT_EQ(ChainZ().front(), -5.0f) << "not yet more than a length and 2.5 behind";
    // A piece is recycled once the hero is more than 20 + 2.5 past its z. From -5 that is 22.5 at
    // 17.5, not yet over, and 22.51 here. The piece keeps its slot in the list, so the order is no
    // longer by z.
    HeroAt(17.51f);
    Frame();
    EXPECT_EQ(ChainZ(), (std::vector<float>{75.0f, 15.0f, 35.0f, 55.0f}));
    EXPECT_FLOAT_EQ(terrain->currentCreatedPos, 95.0f);

    HeroAt(200.0f);  // far ahead: every piece moves once a frame until it is under the hero
    // The chain goes from 75, 15, 35, 55 to 95, 115, 135, 155, then to 175, 195, 215, 235. 175 is
    // still under 200 - 22.5 = 177.5, so that piece goes on to 255 and the rest stay. Twelve
    // frames are ample.
    Frames(12);
    for (float z : ChainZ()) {
        EXPECT_GE(z, 200.0f - 22.5f);
    }
    EXPECT_EQ(mapRoot->ChildCount(), 4u) << "pieces are reused, never made anew";
}

TEST_F(TerrainManagerTest, ANewSceneryStartsOneChainWhenTheOldPiecesFallBehind) {
    Make(Scenery(kFour));
    Frames(10);
    auto later = Scenery({"Other"});
    // Only the choice changes here; the pieces already laid stay until they fall behind, and
    // createdTerrainConfig catches up when the new chain starts.
    terrain->curTerrainConfig = later;
    // Every old piece falls behind in one walk: the first starts the new chain (which empties
    // the list being walked), the others see it loading.
    HeroAt(200.0f);
    Frames(6);
    EXPECT_EQ(terrain->createdTerrainConfig, later);
    ASSERT_EQ(terrain->curActiveTerrains.size(), 1u);
    std::size_t others = 0;
    for (std::size_t k = 0; k < mapRoot->ChildCount(); ++k) {
        others += mapRoot->GetChild(k)->Name() == "Other" ? 1 : 0;
    }
    EXPECT_EQ(others, 1u) << "one chain of the new scenery, not one per piece behind";
}

TEST_F(TerrainManagerTest, TheModeEntryIsUsedAndAnUnsetEntryFallsBackToTheDefault) {
    auto normal = Scenery({"Other"});
    auto fallback = Scenery(kFour);
    Make(fallback).modeTerrains = {{Main::GameMode::Hard, normal},
                                   {Main::GameMode::Normal, normal}};
    Frames(4);
    EXPECT_EQ(terrain->curTerrainConfig, normal);
    EXPECT_EQ(terrain->curActiveTerrains.size(), 1u);

    terrain->modeTerrains = {{Main::GameMode::Normal, nullptr}};
    terrain->CheckNextCreateConfig("1_0", 1);
    EXPECT_EQ(terrain->curTerrainConfig, fallback);
    terrain->modeTerrains.clear();
    terrain->CheckNextCreateConfig("2_0", 2);
    EXPECT_EQ(terrain->curTerrainConfig, fallback);
}

TEST_F(TerrainManagerTest, TheWorldGeneratorsNodesChooseTheSceneryAgain) {
    Make(Scenery(kFour));
    // The run's own generator: a second one in the scene would be a duplicate singleton.
    Game::WorldGenerator& generator = *manager->GetWorldGenerator();
    terrain->Init(&generator);
    Frames(6);
    auto later = Scenery({"Other"});
    terrain->modeTerrains = {{Main::GameMode::Normal, later}};
    generator.OnStartCreateAreaNode.Invoke("2_1", 2);
    EXPECT_EQ(terrain->curTerrainConfig, later);
}

TEST_F(TerrainManagerTest, TheSkyDomeIsMadeOnceUnderTheHeroAndARestartTintsAgain) {
    Make(Scenery(kFour, "Dome"));
    Frames(8);
    ASSERT_TRUE(terrain->hasCreateSkydome);
    EXPECT_EQ(heroObject->ChildCount(), 1u);
    ASSERT_EQ(tints.size(), 1u);
    EXPECT_FLOAT_EQ(tints[0].g, 0.8f);

    manager->m_HeroNode = heroObject;  // the restart puts the hero back at its spawn point
    // At 40 the pieces at -5 and 15 have moved ahead, so the chain found after the restart can
    // only be a fresh one from -5. The hero must be back at its spawn point for that: at 40 those
    // pieces would be recycled again.
    HeroAt(40.0f);
    Frames(3);
    manager->GameRestart();
    EXPECT_EQ(heroObject->GetTransform().Position(), manager->heroSpawnPos);
    Frames(8);
    EXPECT_EQ(heroObject->ChildCount(), 1u) << "the dome stays";
    EXPECT_EQ(tints.size(), 2u);
    EXPECT_EQ(ChainZ(), (std::vector<float>{-5.0f, 15.0f, 35.0f, 55.0f})) << "a new chain";
    EXPECT_EQ(mapRoot->ChildCount(), 4u) << "the old pieces are gone";
}

TEST_F(TerrainManagerTest, ASceneryWithoutADomeStillTintsTheLight) {
    Make(Scenery(kFour));
    Frames(6);
    EXPECT_FALSE(terrain->hasCreateSkydome);
    EXPECT_EQ(tints.size(), 1u);
}

TEST_F(TerrainManagerTest, LeavingTheRunReleasesEverythingOnce) {
    Make(Scenery(kFour, "Dome"));
    Frames(8);
    manager->GameRestart();  // the reset's pieces stay registered until the run is left
    Frames(8);
    // Four pieces before the restart, four after it and one dome.
    EXPECT_EQ(terrain->LoadedHandleCount(), 9u);
    Bus::Send<Bus::OnLeaveInGame>();
    Frame();
    EXPECT_EQ(mapRoot->ChildCount(), 0u);
    EXPECT_EQ(heroObject->ChildCount(), 0u);
    EXPECT_EQ(terrain->LoadedHandleCount(), 0u);
    EXPECT_FALSE(terrain->hasCreateSkydome);
    Bus::Send<Bus::OnLeaveInGame>();
    Frame();
    EXPECT_EQ(terrain->LoadedHandleCount(), 0u);
}

TEST_F(TerrainManagerTest, AMissingPieceIsLoggedAndTheChainStaysClosed) {
    Engine::LogCapture log;
    Make(Scenery({"Ground0", "Missing", "Ground1"}));
    Frames(8);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Missing"));
    EXPECT_EQ(ChainZ(), (std::vector<float>{-5.0f, 15.0f}));
    // The piece that failed takes no room: Ground1 goes to 15, not 35, and the next place is 15 +
    // 20 = 35.
    EXPECT_FLOAT_EQ(terrain->currentCreatedPos, 35.0f);
}

TEST_F(TerrainManagerTest, ARestartWhileTheChainIsLoadingLaysOnlyTheNewChain) {
    Make(Scenery(kFour));
    // Two frames leave the chain still loading. A load of the old chain that came through after
    // the restart would add to the four children expected below.
    Frames(2);
    manager->GameRestart();
    Frames(10);
    EXPECT_EQ(ChainZ(), (std::vector<float>{-5.0f, 15.0f, 35.0f, 55.0f}));
    EXPECT_EQ(mapRoot->ChildCount(), 4u);
}

TEST_F(TerrainManagerTest, LeavingTheRunWhileTheChainIsLoadingLeavesNothingBehind) {
    Make(Scenery(kFour));
    Frames(2);
    Bus::Send<Bus::OnLeaveInGame>();
    // Frames enough for a late load to arrive; none may put a piece under the emptied root.
    Frames(10);
    EXPECT_EQ(mapRoot->ChildCount(), 0u);
    EXPECT_EQ(terrain->LoadedHandleCount(), 0u);
}

}  // namespace

}  // namespace Quarn::Testing
