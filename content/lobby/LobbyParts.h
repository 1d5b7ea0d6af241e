// LobbyParts: the small building steps of the lobby's screens.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/ui/widgets/Button.h"
#include "framework/events/UIButtonDispatcher.h"

namespace Engine {
class Button;
class SceneObject;
class Text;
}  // namespace Engine

namespace Quarn::Content::LobbyUi {

/// The lobby's colours, deep enough for white labels to read on them.
inline const Engine::Color kPanelColor = Engine::Color::FromBytes(24, 34, 52, 240);
inline const Engine::Color kButtonColor = Engine::Color::FromBytes(70, 110, 170);
inline const Engine::Color kPlayColor = Engine::Color::FromBytes(192, 128, 20);

/// A child placed by its centre's anchor (0..1 of the parent) with a size and an offset.
Engine::SceneObject& Box(Engine::SceneObject& parent, std::string name, glm::vec2 anchor,
                         glm::vec2 size, glm::vec2 offset = {0.0f, 0.0f});
/// A centred label filling object.
Engine::Text& Caption(Engine::SceneObject& object, std::string text, float size, bool bold = false);
/// A centred label on a child that fills object (for objects that already draw an image).
Engine::Text& ChildCaption(Engine::SceneObject& object, std::string text, float size,
                           bool bold = false);
/// A flat button with a centred label; its label object is named "Label".
Engine::Button& TextButton(Engine::SceneObject& parent, std::string name, const std::string& text,
                           glm::vec2 anchor, glm::vec2 size, const Engine::Color& color,
                           glm::vec2 offset = {0.0f, 0.0f});
/// A TextButton that steps while it is held: it clicks at the press, then repeats (a
/// RepeatButton; the release adds no click).
Engine::Button& StepperButton(Engine::SceneObject& parent, std::string name,
                              const std::string& text, glm::vec2 anchor, glm::vec2 size,
                              const Engine::Color& color);
/// Stretches object over its parent less the insets from each edge (a centred pivot).
void Inset(Engine::SceneObject& object, float left, float bottom, float right, float top);
/// The battle page's button grid: every button of the page sits in one of its cells, so none
/// covers another or the chapter card below the grid.
inline constexpr glm::vec2 kBattleCell{340.0f, 96.0f};
inline constexpr float kBattleLockSize = 44.0f;
/// A button in the battle page's grid (its GridLayoutGroup places it). The label keeps clear
/// of the top-right corner, where a padlock or a badge may sit.
Engine::Button& GridButton(Engine::SceneObject& grid, std::string name, const std::string& text,
                           const Engine::Color& color);
/// Shrinks the amount of an item view (content/templates' BuildItemView) so that amounts of
/// six digits fit the smaller items of lists and cards.
void FitItemAmount(Engine::SceneObject& item);
/// A full-size dark backdrop that takes the presses behind a panel.
Engine::SceneObject& Backdrop(Engine::SceneObject& root);
/// What a panel's close button runs: the panel's ClosePanel, while the panel lives.
template <class Panel>
std::function<void()> Closer(Panel& panel) {
    Engine::Ref<Panel> self = &panel;
    return [self] {
        if (Panel* live = self.Get()) {
            live->ClosePanel();
        }
    };
}

/// A full-screen panel root with its backdrop, a centred frame with its title, and a close
/// button running close. Gives the frame.
Engine::SceneObject& ClosableFrame(Engine::SceneObject& root, glm::vec2 size,
                                   const std::string& title, std::function<void()> close);
/// A padlock drawn from plates (shackle, body, keyhole), scaled to fit size, placed like Box;
/// presses go through it. Gives its root.
Engine::SceneObject& LockSymbol(Engine::SceneObject& parent, std::string name, glm::vec2 anchor,
                                glm::vec2 size, glm::vec2 offset = {0.0f, 0.0f});
/// The glyph of a lobby page (0 store, 1 settings, 2 battle, 3 enhancement, 4 challenges,
/// 5 scroll book; a dot for any other page) drawn on icon, filling it.
Engine::Text& PageIcon(Engine::SceneObject& icon, int page);

/// A red badge at object's top right corner, lit while the badge tree's node of key is.
/// Its centre lies inset from the corner (by default three quarters of its size, inside).
void AddBadge(Engine::SceneObject& object, const std::string& key, float size = 40.0f,
              std::optional<float> inset = std::nullopt);

/// Makes each click of button send the bus event E (no arguments) through the scene's
/// dispatcher component, as the lobby's authored buttons do.
template <class E>
void SendOnClick(Engine::Button& button) {
    button.GetSceneObject().AddComponent<Event::UIButtonDispatcher>(std::string(E::name), &button);
}

}  // namespace Quarn::Content::LobbyUi
