// ScreenReader: what a player sees of the UI: the pressable buttons, their labels and places.
#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class World;
}  // namespace Engine

namespace Quarn::Autoplay {

/// A button as it shows on screen: its label (the visible text of its first active text, empty
/// when it has none) and the screen point (pixels, y up) of its centre.
struct SeenButton {
    Engine::Button* button = nullptr;
    std::string label;
    glm::vec2 centre{0.0f};
};

/// Buttons that are active, interactable and on top at their centre (nothing covers them),
/// so a press there reaches them. Read fresh each frame: the pointers live only for it.
std::vector<SeenButton> VisibleButtons(Engine::World& world);

/// The first visible button whose label is the text, or nullopt.
std::optional<SeenButton> FindByLabel(const std::vector<SeenButton>& buttons,
                                      std::string_view label);

/// Whether any active text on screen shows exactly this (tags removed).
bool ShowsText(Engine::World& world, std::string_view text);
/// Whether any active text on screen shows exactly one of these, in one look.
bool ShowsAnyText(Engine::World& world, const std::vector<std::string>& texts);

/// A dialog as it shows on screen: its title, its text and the labels of its visible buttons.
struct SeenDialog {
    std::string title;
    std::string content;
    std::vector<std::string> buttons;

    /// "title": "content" [buttons "A", "B"], for a console line.
    std::string Describe() const;
};

/// The dialogs open on screen (the game's modal dialogs, under the dialog manager's canvas), in
/// the order they opened; empty without a dialog manager.
std::vector<SeenDialog> OpenDialogs(Engine::World& world);

}  // namespace Quarn::Autoplay
