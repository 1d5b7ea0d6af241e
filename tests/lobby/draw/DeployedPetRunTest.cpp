// A pet deployed on the lobby's pet screen follows the hero into the next run.
#include <gtest/gtest.h>

#include "framework/events/BusEvents.h"
#include "framework/save/GameSave.h"
#include "lobby/pets/PetSelectDeployPanel.h"
#include "run/pets/BasePet.h"
#include "run/pets/PetManager.h"
#include "tests/lobby/draw/DrawsSceneFixture.h"

namespace Quarn::Testing {
namespace {

// Takes one pet from the lobby's deploy panel into a run and checks that it is there. The test
// picks the pet for a slot, confirms that the save holds it, starts a normal run and waits for the
// start event and then for the spawning to end.
class DeployedPetRunTest : public DrawsSceneFixture {
public:
    // Public because the test body is a derived class, and C++ does not let it take a protected
    // member's address through the base's name.
    void OnStarted(Event::EventArgs&) { started = true; }
    bool started = false;
};

TEST_F(DeployedPetRunTest, ThePetChosenForASlotComesIntoTheRunBesideTheHero) {
    EnterLobby([](Common::GameSave& save) {
        save.Pet_Level.Set("Pet_Fox", 1);
        save.Pet_Exp.Set("Pet_Fox", 0);
    });
    PetScreen();
    Press("PetSlot0");
    driver->RunFrames(3);
    auto* choice = Find<Lobby::PetSelectDeployPanel>();
    ASSERT_NE(choice, nullptr);
    for (auto& card : choice->m_pets.cards) {
        if (card->GetPetID() == "Pet_Fox") {
            card->OnClicked();
        }
    }
    driver->RunFrames(2);
    // Stops here if the choice was not saved, as the run would then have no pet to bring.
    ASSERT_EQ(Save().Pet_Slot.GetValueOrDefault(0).value_or(""), "Pet_Fox");

    Event::SubscriptionList heard;
    // Subscribed before the run is started, so the event cannot be missed.
    heard.Add(Bus::Subscribe<Bus::GameStart>(static_cast<DeployedPetRunTest*>(this),
                                             &DeployedPetRunTest::OnStarted));
    Main::MainManager::Instance()->PlayGame(Main::GameMode::Normal, 1);
    ASSERT_TRUE(RunUntilScene("PrototypeScene"));
    ASSERT_TRUE(driver->RunUntil([this] { return started; }, 200));
    Game::PetManager& pets = *Game::PetManager::Instance();
    // Pets may still be spawning after the start event, so the count waits for that.
    ASSERT_TRUE(driver->RunUntil([&] { return !pets.IsSpawning(); }, 20));
    ASSERT_EQ(pets.Deployed().size(), 1U);
    EXPECT_NE(pets.GetPet("Pet_Fox"), nullptr);
}

}  // namespace
}  // namespace Quarn::Testing
