// CareerRoad: the scripted player's career, a new player's first days, in three legs.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "app/autoplay/AutoplayRoad.h"

namespace Quarn::Autoplay {

/// The career is played by three starts of the game on one player folder (scripts/career-road.sh
/// drives them, moving the local server's clock a day on between the first two and killing the
/// second):
///  - First: a new player wins "Normal"; a restarted game claims the quests and chapter quests
///    that earned.
///  - Second, a day later: the daily reset shows in the record; the player collects the idle
///    income of the night, buys a gold enhancement, draws a pet and deploys it, buys stamina
///    when short, and plays "Hard"; the pet, and a scroll of the book's preset when it holds
///    one, must show in the run. On the frame the save holding a new node of the run is handed
///    over, the road waits for it to reach the disk; the game then says so with its process id
///    and waits to be killed.
///  - Third: the lobby offers the unfinished run, the player resumes it and plays it to its end;
///    a restarted game then reads the saved record, which must hold every effect of the career.
enum class CareerLeg { First, Second, Third };

std::optional<CareerLeg> ParseCareerLeg(std::string_view name);

/// Plays the leg; the road's result (failure empty when the leg passed). atSavedNode is called
/// in the second leg once its run's new node is on disk, while the app still lives: the game
/// waits there to be killed (and fails when it returns); without it the app quits as usual.
RoadResult PlayCareerLeg(CareerLeg leg, const RoadOptions& options,
                         const std::function<void()>& atSavedNode = {});

/// Prints the line with the process id that the career's driver kills on, then waits for the
/// kill (a few minutes at most).
void WaitToBeKilled();

}  // namespace Quarn::Autoplay
