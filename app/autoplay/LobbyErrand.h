// LobbyErrand: one visit the scripted player pays in the lobby, as the presses a person makes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/ScreenReader.h"

namespace Quarn::Autoplay {

/// Finds the button a step presses among the visible ones.
using ButtonFinder = std::function<std::optional<SeenButton>(const std::vector<SeenButton>&)>;

/// The visible button whose object has the name (and, when given, lies under an object named
/// within).
ButtonFinder ByName(std::string name, std::string within = {});
/// The visible button that shows the text of the localization key (looked up as it looks, once
/// the login has loaded the texts).
ButtonFinder ByLabelOf(std::string key);
/// The first of the finders that finds a button.
ButtonFinder AnyOf(std::vector<ButtonFinder> finders);

struct ErrandStep {
    enum class Kind {
        Press,            ///< the button must show (within the step's frames) and is pressed once
        PressIfShown,     ///< pressed when it shows within a short wait, else passed over
        PressWhileShown,  ///< pressed again after each press while it shows (a list of claims)
        Check,            ///< the errand's effect is read: empty when it holds, else what is wrong
    };
    Kind kind = Kind::Press;
    std::string what;  ///< for the console
    ButtonFinder find;
    std::function<std::string()> check;
};

/// An errand: its steps in order, and its milestone (named so, photographed as name.png with
/// spaces as dashes) taken at its Check step.
struct LobbyErrand {
    std::string name;
    /// Whether the errand is due (none: always); one that is not is passed over with a line.
    std::function<bool()> due;
    std::vector<ErrandStep> steps;
};

/// The steps' shorthands.
ErrandStep Press(std::string what, ButtonFinder find);
ErrandStep PressIfShown(std::string what, ButtonFinder find);
ErrandStep PressWhileShown(std::string what, ButtonFinder find);
ErrandStep Check(std::string what, std::function<std::string()> check);

/// "name" [under Parent] "label" of every visible button, for the line of a road that could not
/// find its next press.
std::string DescribeButtons(const std::vector<SeenButton>& buttons);

}  // namespace Quarn::Autoplay
