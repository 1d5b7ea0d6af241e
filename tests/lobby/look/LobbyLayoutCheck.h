// Checks of how a lobby screen is laid out, on the rectangles the UI placed: which controls
// cover one another and which texts outgrow their frames.
#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace Engine {
class SceneObject;
class UiSystem;
}  // namespace Engine

namespace Quarn::Testing {

/// A shown control's rectangle in its canvas' space.
struct PlacedControl {
    const Engine::SceneObject* object = nullptr;
    std::string path;  ///< the names from the root down, for messages
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
};

/// The shown controls under the roots: every button, every text with something to show, every
/// padlock, and the objects named in regions (areas the page keeps free, such as a card).
std::vector<PlacedControl> ShownControls(const std::vector<Engine::SceneObject*>& roots,
                                         const std::vector<std::string>& regions);
/// Every pair of those controls that overlap by more than a unit, leaving out a control and
/// what lies inside it (a button and its label); one line per pair.
std::vector<std::string> Overlaps(const std::vector<PlacedControl>& controls);
/// Every shown text under the roots whose laid-out lines are wider or taller than its frame,
/// or that breaks a word across lines; one line per text.
std::vector<std::string> OverflowingTexts(const std::vector<Engine::SceneObject*>& roots);
/// Every shown button under the roots that a press at its centre does not reach (something
/// else takes it), leaving out covers and those in clipped scrolling lists; one line per button.
std::vector<std::string> UnreachableButtons(Engine::UiSystem& ui,
                                            const std::vector<Engine::SceneObject*>& roots);

}  // namespace Quarn::Testing
