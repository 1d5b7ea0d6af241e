// UiParts: children with rect transforms, labels and plates.
#include "content/ui/UiParts.h"

#include <utility>

#include "content/ui/UiPalette.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Quarn::Content::Ui {

// The rect transform is added here, at creation, so Rect can be called on the result straight
// away; Placed and ShadedPanel both rely on that.
Engine::SceneObject& Child(Engine::SceneObject& parent, std::string name) {
    Engine::SceneObject& object = parent.GetWorld().CreateObject(std::move(name), &parent);
    object.AddComponent<Engine::RectTransform>();
    return object;
}

Engine::SceneObject& Placed(Engine::SceneObject& parent, std::string name, glm::vec2 position,
                            glm::vec2 size) {
    Engine::SceneObject& object = Child(parent, std::move(name));
    Rect(object).SetAnchoredPosition(position);
    Rect(object).SetSizeDelta(size);
    return object;
}

// Dereferences the lookup unchecked, so the object must already have a rect transform, from Child
// or added by hand.
Engine::RectTransform& Rect(Engine::SceneObject& object) {
    return *object.GetComponent<Engine::RectTransform>();
}

Engine::Text& Label(Engine::SceneObject& object, std::string text, float size,
                    Engine::TextAnchor anchor, bool bold) {
    auto& label = object.AddComponent<Engine::Text>();
    label.SetText(std::move(text));
    label.SetFontSize(size);
    label.SetAlignment(anchor);
    label.SetBold(bold);
    // Lets a press pass through the words to whatever lies under them, such as the plate of a
    // button.
    label.raycastTarget = false;
    return label;
}

Engine::Image& Plate(Engine::SceneObject& object, const Engine::Color& color, bool raycast) {
    auto& image = object.AddComponent<Engine::Image>();
    image.SetColor(color);
    image.raycastTarget = raycast;
    return image;
}

Engine::SceneObject& ShadedPanel(Engine::SceneObject& root, glm::vec2 size,
                                 const Engine::Color& body) {
    root.AddComponent<Engine::RectTransform>().StretchToParent();
    // The shade is made before the body because later siblings draw on top; swapped, it would dim
    // the body too.
    Engine::SceneObject& shade = Child(root, "Shade");
    Rect(shade).StretchToParent();
    // Keeps Plate's default raycast of true, which is what stops presses beside the body; at alpha
    // 0.7, 30% of the scene behind still shows.
    Plate(shade, kShade);
    Engine::SceneObject& made = Child(root, "Body");
    // Only the size is set: the body's centring rests on the rect transform's default anchors and
    // position.
    Rect(made).SetSizeDelta(size);
    Plate(made, body);
    return made;
}

}  // namespace Quarn::Content::Ui
