// The lobby's hero preview as the lobby scene makes it: its volleys, swords and pets follow
// the save's build and the equipped scrolls' lobby effects, and nothing of it reaches the save.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <vector>

#include "framework/save/GameSave.h"
#include "lobby/hero/LobbyHero.h"
#include "run/PlayerData.h"
#include "run/weapons/Projectile.h"
#include "tests/lobby/periphery/PeripheryFixture.h"

namespace Quarn::Testing {
namespace {

// Puts a build into the save, lets the lobby scene create its hero, and compares the hero's
// counts, speeds and directions with what that build should give. Equip writes the scrolls and has
// to run inside Enter's callback, so the hero finds them when it starts. Later changes to the save
// show only after a trigger: enabling the hero again for scrolls, or the pet message for pets.
// Flights reads the directions from the projectiles themselves, as a second witness beside the
// hero's own record of its last volley.
class LobbyHeroTest : public PeripheryFixture {
protected:
    // Looks the hero up in the running scene, so Enter must have been called before.
    Lobby::LobbyHero& Hero() {
        auto* hero = Find<Lobby::LobbyHero>();
        EXPECT_NE(hero, nullptr);
        return *hero;
    }
    static void Equip(Common::GameSave& save,
                      const std::vector<std::optional<std::string>>& names) {
        // A save has its presets from the start; the build goes into the selected first one.
        if (save.ScrollBook_Preset.empty()) {
            save.ScrollBook_Preset.push_back(std::make_unique<Common::IntTextMap>());
        }
        // Position i in names becomes slot i, and a missing name is written as an entry without
        // text. Slots beyond the end of names keep what they had.
        Common::IntTextMap& preset = *save.ScrollBook_Preset.front();
        for (std::size_t i = 0; i < names.size(); ++i) {
            preset.Set(static_cast<int>(i), names[i]);
        }
        // Set to 0 because the front preset is the one just filled; another index would make the
        // hero read a different build.
        save.ScrollBook_Preset_CurrentIdx.SetValue(0);
    }
    /// Each arrow's flight direction, as its projectile was set up, in volley order.
    std::vector<glm::vec3> Flights(Lobby::LobbyHero& hero) {
        std::vector<glm::vec3> dirs;
        for (auto* arrow : hero.castObjRoot->GetComponentsInChildren<Game::Projectile>(false)) {
            dirs.push_back(arrow->curDir);
        }
        return dirs;
    }
};

TEST_F(LobbyHeroTest, AFreshBuildShootsOneArrowStraightAheadAndCarriesThreeSwords) {
    Enter();
    Lobby::LobbyHero& hero = Hero();
    EXPECT_EQ(hero.ArrowCount, 1);
    EXPECT_FLOAT_EQ(hero.ArrowFreq, 0.8f);
    // The reciprocal of the time between volleys: 1 / 0.8 gives a speed of 1.25.
    EXPECT_FLOAT_EQ(hero.attackStateSpeed, 1.0f / 0.8f);
    EXPECT_EQ(hero.SwordCount, 3);
    EXPECT_EQ(hero.Swords().size(), 3u);
    EXPECT_GE(hero.VolleyCount(), 1) << "the first volley leaves on the first frame";
    const glm::vec3 forward = hero.GetSceneObject().GetTransform().Forward();
    ASSERT_EQ(hero.LastVolley().size(), 1u);
    // Directions are compared by the distance between the two vectors, which is near 0 only when
    // both direction and length agree.
    EXPECT_NEAR(glm::distance(hero.LastVolley()[0], forward), 0.0f, 1e-5f);
    const std::vector<glm::vec3> flights = Flights(hero);
    ASSERT_FALSE(flights.empty()) << "the arrows are real projectiles under the cast node";
    EXPECT_NEAR(glm::distance(flights[0], forward), 0.0f, 1e-5f);
}

TEST_F(LobbyHeroTest, TheEquippedWeaponScrollsShowInArrowsSpeedRhythmAndSwords) {
    Enter([](Common::GameSave& save) {
        // The slot without text and the unknown name both stand among or after real scrolls, so
        // neither may stop the reading. One arrow plus two makes 3, and three swords plus
        // Sword_Fly make 4.
        Equip(save, {"Arrow_Split", std::nullopt, "ArrowRainBoost", "Sword_Fly", "RapidArrow",
                     "ArrowNormalCDBoost", "NoSuchScroll"});
    });
    Lobby::LobbyHero& hero = Hero();
    EXPECT_EQ(hero.ArrowCount, 3) << "two scrolls add an arrow each; the unknown name is skipped";
    EXPECT_EQ(hero.SwordCount, 4);
    EXPECT_EQ(hero.Swords().size(), 4u);
    // The base comes from a fresh PlayerData, so the test holds if that value is tuned; only a
    // gain of more than 1 is required.
    EXPECT_GT(hero.ArrowSpeed, Game::PlayerData().NormalAtk_ExtraFlySpeed.Value() + 1.0f);
    EXPECT_LT(hero.ArrowFreq, 0.8f) << "the cooldown scroll quickens the rhythm";
    EXPECT_FLOAT_EQ(hero.attackStateSpeed, 1.0f / hero.ArrowFreq);

    // Waits for up to 120 frames for a full volley; if none comes, the size check below reports
    // it.
    driver->RunUntil([&] { return hero.LastVolley().size() == 3u; }, 120);
    const glm::vec3 forward = hero.GetSceneObject().GetTransform().Forward();
    const glm::vec3 right = hero.GetSceneObject().GetTransform().Right();
    // From left to right, with the middle arrow straight ahead. The side directions are not
    // normalised: with perpendicular unit vectors their length is about 1.007.
    const std::vector<glm::vec3> expected = {forward - 0.12f * right, forward,
                                             forward + 0.12f * right};
    ASSERT_EQ(hero.LastVolley().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(glm::distance(hero.LastVolley()[i], expected[i]), 0.0f, 1e-5f) << i;
    }
    EXPECT_EQ(Save().ScrollBook_ScrollLevel.Count(), 0) << "the preview changes no save";
}

TEST_F(LobbyHeroTest, FewerSwordsTakeTheOldestFirstAndAReEnablingReadsTheSaveAgain) {
    Enter([](Common::GameSave& save) { Equip(save, {"Sword_Fly"}); });
    Lobby::LobbyHero& hero = Hero();
    ASSERT_EQ(hero.Swords().size(), 4u);
    // Remembered before the trimming, so the survivors can be recognised as the same objects and
    // not as new ones in their place.
    Engine::SceneObject* third = hero.Swords()[2].Get();
    Engine::SceneObject* fourth = hero.Swords()[3].Get();
    // The count is only the goal; SummonSword then brings the list to it. Going from 4 to 2
    // removes the two at the front.
    hero.SwordCount = 2;
    hero.SummonSword();
    ASSERT_EQ(hero.Swords().size(), 2u);
    EXPECT_EQ(hero.Swords()[0].Get(), third);
    EXPECT_EQ(hero.Swords()[1].Get(), fourth);

    // Unequipped on another page: shown when the hero is enabled again.
    Save().ScrollBook_Preset.clear();
    hero.GetSceneObject().SetActive(false);
    hero.GetSceneObject().SetActive(true);
    // Three again, although 2 was written by hand above: enabling computes the count anew from the
    // save.
    EXPECT_EQ(hero.SwordCount, 3);
    EXPECT_EQ(hero.Swords().size(), 3u);
}

TEST_F(LobbyHeroTest, DeployedPetsRunBesideTheHeroAndFollowEveryDeployment) {
    Enter([](Common::GameSave& save) {
        save.Pet_Slot.Set(0, std::string("Pet_Pup"));
        save.Pet_Slot.Set(1, std::string(""));
        save.Pet_Slot.Set(2, std::string("Pet_Fox"));
    });
    Lobby::LobbyHero& hero = Hero();
    // The models may arrive some frames after the hero does. Their order follows the slots, 0
    // before 2.
    ASSERT_TRUE(driver->RunUntil([&] { return hero.Deployed().size() == 2u; }, 60));
    EXPECT_EQ(hero.Deployed()[0].petId, "Pet_Pup");
    EXPECT_EQ(hero.Deployed()[1].petId, "Pet_Fox");
    EXPECT_EQ(hero.petsRoot->Children().size(), 2u);

    Save().Pet_Slot.Set(0, std::string(""));
    Save().Pet_Slot.Set(2, std::string(""));
    // The hero stays enabled here, so this message is what tells it to read the slots again.
    Bus::Send<Bus::OnPetEquip>();
    driver->RunFrames(3);
    EXPECT_TRUE(hero.Deployed().empty()) << "no deployed pets leaves no models";
}

}  // namespace
}  // namespace Quarn::Testing
