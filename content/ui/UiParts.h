// UiParts: the small steps every screen and template builder of the game takes.
#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"

namespace Engine {
struct Color;
class Image;
class RectTransform;
class SceneObject;
}  // namespace Engine

namespace Quarn::Content::Ui {

/// A new child of parent with a rect transform.
Engine::SceneObject& Child(Engine::SceneObject& parent, std::string name);
/// A new child of parent at that anchored position and size.
Engine::SceneObject& Placed(Engine::SceneObject& parent, std::string name, glm::vec2 position,
                            glm::vec2 size);
/// The object's rect transform (every object made by Child has one).
Engine::RectTransform& Rect(Engine::SceneObject& object);
/// A text on object that takes no presses.
Engine::Text& Label(Engine::SceneObject& object, std::string text, float size,
                    Engine::TextAnchor anchor, bool bold = false);
/// A flat coloured image on object.
Engine::Image& Plate(Engine::SceneObject& object, const Engine::Color& color, bool raycast = true);
/// Makes root a full-screen panel: the palette's shade, which takes the presses behind the
/// panel, and over it a centred body of that size and colour; gives the body.
Engine::SceneObject& ShadedPanel(Engine::SceneObject& root, glm::vec2 size,
                                 const Engine::Color& body);

/// Runs panel's method at each click of button, while the panel lives.
template <class Panel, class Method>
void Bind(Engine::Button& button, Panel& panel, Method method) {
    Engine::Ref<Panel> self(&panel);
    button.onClick.Add([self, method] {
        if (self) {
            ((*self).*method)();
        }
    });
}

}  // namespace Quarn::Content::Ui
