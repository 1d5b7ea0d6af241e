// LobbyParts: the small building steps of the lobby's screens.
#include "content/lobby/LobbyParts.h"

#include "content/ui/UiParts.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"

namespace Quarn::Content::LobbyUi {

Engine::SceneObject& Box(Engine::SceneObject& parent, std::string name, glm::vec2 anchor,
                         glm::vec2 size, glm::vec2 offset) {
    Engine::SceneObject& object = Ui::Child(parent, std::move(name));
    Engine::RectTransform& rect = Ui::Rect(object);
    rect.SetAnchors(anchor, anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(offset);
    return object;
}

Engine::Text& Caption(Engine::SceneObject& object, std::string text, float size, bool bold) {
    Engine::Text& label =
        Ui::Label(object, std::move(text), size, Engine::TextAnchor::MiddleCenter, bold);
    label.SetRichText(true);
    label.SetWrap(true);
    return label;
}

Engine::Text& ChildCaption(Engine::SceneObject& object, std::string text, float size, bool bold) {
    Engine::SceneObject& label = Ui::Child(object, "Label");
    Ui::Rect(label).StretchToParent();
    return Caption(label, std::move(text), size, bold);
}

Engine::Button& TextButton(Engine::SceneObject& parent, std::string name, const std::string& text,
                           glm::vec2 anchor, glm::vec2 size, const Engine::Color& color,
                           glm::vec2 offset) {
    Engine::SceneObject& object = Box(parent, std::move(name), anchor, size, offset);
    Ui::Plate(object, color);
    auto& button = object.AddComponent<Engine::Button>();
    ChildCaption(object, text, 44, true);
    return button;
}

Engine::SceneObject& Backdrop(Engine::SceneObject& root) {
    Engine::SceneObject& backdrop = Ui::Child(root, "Backdrop");
    Ui::Rect(backdrop).StretchToParent();
    Ui::Plate(backdrop, Engine::Color::FromBytes(0, 0, 0, 170));
    return backdrop;
}

}  // namespace Quarn::Content::LobbyUi
