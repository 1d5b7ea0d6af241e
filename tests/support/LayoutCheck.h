// Checks of how a screen is laid out, on the rectangles the UI placed and on the frame it drew:
// which controls cover one another, which texts outgrow their frames, which controls lie
// outside their panel or the screen, which texts cannot be told from what lies behind them,
// and which lists run past their frame with no way to scroll. The lobby's and the run's look
// tests share them.
#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace Engine {
class SceneObject;
class UiSystem;
struct PixelImage;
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
/// Controls clipped away by a scrolling list's mask are left out.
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

/// Every shown control under the roots that reaches past the plate it is drawn on (the
/// nearest drawn image above it: a panel's body, a button, a bar) or past the screen. A
/// control inside a scrolling list's mask is the list's business (see StuckLists).
std::vector<std::string> OutOfBounds(const std::vector<Engine::SceneObject*>& roots);
/// Every shown text under the roots whose colour (its own, or a colour tag's) stands against
/// the colour drawn behind it at a contrast ratio below minRatio; the colour behind is the
/// one most of the text's frame shows in shot, the frame the screen showed (the size of the
/// UI's screen, or a multiple of it).
std::vector<std::string> FaintTexts(Engine::UiSystem& ui,
                                    const std::vector<Engine::SceneObject*>& roots,
                                    const Engine::PixelImage& shot, float minRatio = 3.0f);
/// Every shown list (a layout group) under the roots whose entries reach past its frame, or
/// past the plate it lies on, while nothing lets the player scroll it.
std::vector<std::string> StuckLists(const std::vector<Engine::SceneObject*>& roots);

/// Every shown image under the roots whose sprite key names no file in the sprite folder (it
/// draws a placeholder); one line per image.
std::vector<std::string> MissingSprites(Engine::UiSystem& ui,
                                        const std::vector<Engine::SceneObject*>& roots);

/// Every fault above on one screen: overlaps, overflowing texts, unreachable buttons,
/// controls out of bounds, faint texts (when a frame is given), stuck lists and missing sprites.
std::vector<std::string> LayoutFaults(Engine::UiSystem& ui,
                                      const std::vector<Engine::SceneObject*>& roots,
                                      const Engine::PixelImage* shot,
                                      const std::vector<std::string>& regions = {});

/// The contrast ratio of two colours (1 to 21), from their relative luminances.
float ContrastRatio(float r1, float g1, float b1, float r2, float g2, float b2);

}  // namespace Quarn::Testing
