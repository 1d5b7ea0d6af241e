#include "app/autoplay/CareerRoad.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "app/autoplay/CareerErrands.h"
#include "app/autoplay/CareerRecord.h"
#include "engine/services/Preferences.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "run/pets/BasePet.h"
#include "run/pets/PetManager.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollManager.h"

namespace Quarn::Autoplay {

namespace {

// How long the second leg waits to be killed once its run's record is on disk; the driver
// kills it within moments of the line.
constexpr auto kKillPatience = std::chrono::seconds(120);

// The store's chest draw of the first day: a seed whose first draw gives a scroll of the
// "Normal" kind, the kind of the one book slot a new player can unlock overnight.
constexpr std::uint64_t kBookScrollChestSeed = 4;

void Say(const std::string& line) {
    std::printf("quarn: autoplay: %s\n", line.c_str());
    std::fflush(stdout);
}

// Watches the second leg's run: the deployed pet and the equipped scroll must show, then the
// run goes on until a save holding a new node's record is handed over; the road stops on that
// frame once the save is on disk.
class RunWatch {
public:
    /// store: where the road puts the app's preferences store once the app has started.
    explicit RunWatch(std::shared_ptr<Engine::Preferences*> store) : store_(std::move(store)) {}

    void operator()(ScriptedPlayer& player) {
        if (!sawPet_) {
            // One milestone a frame: a frame keeps one screenshot.
            LookForPet(player);
            return;
        }
        // The book's scrolls are the hero's from the run's start: the equipped one must show.
        if (!sawScroll_) {
            LookForScroll(player);
        }
        if (sawPet_ && sawScroll_) {
            WaitForTheSavedNode(player);
        }
    }

private:
    void LookForPet(ScriptedPlayer& player) {
        const Game::PetManager* pets =
            Game::PetManager::IsExist() ? Game::PetManager::Instance() : nullptr;
        if (pets == nullptr) {
            return;
        }
        for (const auto& deployed : pets->Deployed()) {
            const Game::BasePet* pet = deployed.instance.Get();
            if (pet != nullptr && pet->GetSceneObject().ActiveInHierarchy()) {
                sawPet_ = true;
                Say("the pet " + deployed.petId + " runs beside the hero");
                player.Milestone("pet in the run", "pet-in-run.png");
                return;
            }
        }
    }

    void LookForScroll(ScriptedPlayer& player) {
        const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
        const Game::ScrollManager* scrolls =
            Game::ScrollManager::IsExist() ? Game::ScrollManager::Instance() : nullptr;
        const Game::ScrollContainer* catalogue =
            scrolls != nullptr ? scrolls->Catalogue() : nullptr;
        if (save == nullptr || catalogue == nullptr) {
            return;
        }
        for (const std::string& equipped : EquippedBookScrolls(*save)) {
            for (const Game::ScrollActiveData& owned : scrolls->ValidScrollList()) {
                if (owned.Scroll != nullptr && catalogue->GetScrollName(owned.Scroll) == equipped) {
                    sawScroll_ = true;
                    Say("the book's scroll " + equipped + " is the hero's in the run");
                    player.Milestone("scroll in the run", "scroll-in-run.png");
                    return;
                }
            }
        }
    }

    void WaitForTheSavedNode(ScriptedPlayer& player) {
        Common::GameSaveManager* keeper = Common::GameSaveManager::Current();
        const Common::GameSave* save = keeper != nullptr ? keeper->SaveData() : nullptr;
        if (save == nullptr || save->IngameRecord == nullptr) {
            return;
        }
        // The record is the save's from the moment the node is built; it is on disk once a
        // save handed over after that has been committed.
        if (!recordSince_) {
            recordSince_ = Engine::Preferences::CommitCount();
            Say("a new node of the run is in the record (" +
                std::string(save->IngameRecord->AreaID.value_or("?")) + ")");
            return;
        }
        // The save that holds it is handed over on a frame the run decides; the road waits
        // there for the writer, so that it stops on that frame however long the disk takes.
        if (Engine::Preferences::CommitCount() == *recordSince_) {
            return;
        }
        Engine::Preferences* store = *store_;
        if (store == nullptr || !store->Flush()) {
            player.Fail("the run's new node did not reach the disk");
            return;
        }
        player.Milestone("new node saved", "new-node-saved.png");
        player.StopHere();
    }

    std::shared_ptr<Engine::Preferences*> store_;
    bool sawPet_ = false;
    bool sawScroll_ = false;
    std::optional<std::uint64_t> recordSince_;
};

RoadResult First(const RoadOptions& base) {
    RoadResult result;
    RoadOptions options = base;
    options.player.outcome = Outcome::Win;
    options.player.chapter = Main::GameMode::Normal;
    PlayApp(options, result);
    if (!result.failure.empty()) {
        return result;
    }
    if (!result.report.victory) {
        result.failure = "the new player did not win \"Normal\"";
        return result;
    }
    Say("restarting the game on the same player folder for the lobby");
    RoadResult lobby;
    RoadOptions errands = base;
    errands.player.errands = FirstDayErrands();
    errands.chestSeed = kBookScrollChestSeed;
    errands.player.playChapter = false;
    errands.beforeQuit = [] { PrintCareerRecord("after the first day"); };
    PlayApp(errands, lobby);
    result.failure = lobby.failure;
    return result;
}

RoadResult Second(const RoadOptions& base, const std::function<void()>& atSavedNode) {
    RoadResult result;
    RoadOptions options = base;
    options.player.outcome = Outcome::Win;
    options.player.chapter = Main::GameMode::Hard;
    options.player.errands = SecondDayErrands();
    // The watch flushes the app's own store, which exists only once PlayApp has started it.
    auto store = std::make_shared<Engine::Preferences*>(nullptr);
    options.appStarted = [store](const Main::AppServices& services) {
        *store = services.preferences;
    };
    options.player.watchRun = RunWatch(store);
    bool waited = false;
    options.beforeQuit = [&waited, &result, &atSavedNode] {
        const auto& milestones = result.report.milestones;
        if (std::find(milestones.begin(), milestones.end(), "new node saved") == milestones.end()) {
            return;
        }
        PrintCareerRecord("at the saved node");
        if (atSavedNode) {
            atSavedNode();
            waited = true;
        }
    };
    PlayApp(options, result);
    if (result.failure.empty() && waited) {
        result.failure = "the game was not killed at the saved node";
    }
    return result;
}

RoadResult Third(const RoadOptions& base) {
    RoadResult result;
    RoadOptions options = base;
    options.player.outcome = Outcome::Die;
    options.player.chapter = Main::GameMode::Hard;
    options.player.resumeRun = true;
    PlayApp(options, result);
    if (!result.failure.empty()) {
        return result;
    }
    Say("restarting the game on the same player folder to read the record");
    std::string wrong;
    if (!RunUntilLobby(options.frameBudget, [&wrong] { wrong = CheckCareerRecord(); })) {
        result.failure = "the restarted game did not reach the lobby";
    } else {
        result.failure = wrong;
    }
    return result;
}

}  // namespace

std::optional<CareerLeg> ParseCareerLeg(std::string_view name) {
    if (name == "first") {
        return CareerLeg::First;
    }
    if (name == "second") {
        return CareerLeg::Second;
    }
    if (name == "third") {
        return CareerLeg::Third;
    }
    return std::nullopt;
}

void WaitToBeKilled() {
    Say("waiting to be killed (pid " + std::to_string(getpid()) + ")");
    std::this_thread::sleep_for(kKillPatience);
}

RoadResult PlayCareerLeg(CareerLeg leg, const RoadOptions& options,
                         const std::function<void()>& atSavedNode) {
    RoadResult result = leg == CareerLeg::First    ? First(options)
                        : leg == CareerLeg::Second ? Second(options, atSavedNode)
                                                   : Third(options);
    if (result.failure.empty()) {
        Say("career leg complete");
    } else {
        Say("career leg failed: " + result.failure);
    }
    return result;
}

}  // namespace Quarn::Autoplay
