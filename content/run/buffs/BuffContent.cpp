// BuffContent: the map's buff triggers and the hero's timed-buff effects.
#include "content/run/buffs/BuffContent.h"

#include <memory>

#include "engine/assets/TemplateRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "run/buffs/BuffTriggerDispatcher.h"
#include "run/buffs/TempBuffEffectTextDisplayer.h"
#include "run/buffs/TempBuffTriggerDispatcher.h"

namespace Quarn::Content {

namespace {

using Engine::Color;
using Engine::SceneObject;
using Engine::ShapeRenderer;

// The lift moves only the drawn shape, by way of the renderer's offset; the object's position and
// its collider stay where they are.
void Shape(SceneObject& object, ShapeRenderer::Shape shape, const glm::vec3& size, Color color,
           float lift) {
    auto& renderer = object.AddComponent<ShapeRenderer>();
    renderer.shape = shape;
    renderer.size = size;
    renderer.color = color;
    renderer.offset = glm::vec3(0.0f, lift, 0.0f);
}

// A plate across the lane's middle that the running hero meets.
void TriggerPlate(SceneObject& root, Color color) {
    auto& volume = root.AddComponent<Engine::BoxCollider>();
    // The volume is a full unit high although the plate drawn below is only 0.08 thick, so the
    // hero's body meets it without having to touch the plate.
    volume.SetSize(glm::vec3(1.2f, 1.0f, 0.6f));
    volume.SetTrigger(true);
    // Half the thickness as lift, 0.04 of 0.08, rests the plate's underside at the root's own
    // height.
    Shape(root, ShapeRenderer::Shape::Box, glm::vec3(1.2f, 0.08f, 0.6f), color, 0.04f);
}

}  // namespace

Engine::Text& FloatingLabel(SceneObject& root) {
    // Made as a child of root, so the label moves with the object it describes.
    SceneObject& label = root.GetWorld().CreateObject("Label", &root);
    label.GetTransform().SetLocalPosition(glm::vec3(0.0f, 1.1f, 0.0f));
    auto& canvas = label.AddComponent<Engine::Canvas>();
    canvas.renderMode = Engine::CanvasRenderMode::WorldSpace;
    // Scales the canvas down to the world: the 320 by 60 rectangle set below becomes 3.2 by 0.6
    // world units.
    canvas.worldUnitsPerUnit = 0.01f;
    label.AddComponent<Engine::RectTransform>().SetSizeDelta({320.0f, 60.0f});
    auto& text = label.AddComponent<Engine::Text>();
    text.SetFontSize(30.0f);
    text.SetBold(true);
    text.SetWrap(false);
    text.SetAlignment(Engine::TextAnchor::MiddleCenter);
    text.raycastTarget = false;
    return text;
}

Engine::ObjectTemplate HasteTriggerTemplate() {
    return Engine::ObjectTemplate(kHasteTriggerKey, [](SceneObject& root) {
        TriggerPlate(root, Color{0.3f, 0.8f, 1.0f, 1.0f});
        // The dispatcher is added before the displayer because the displayer is given its address.
        auto& buffs = root.AddComponent<Game::TempBuffTriggerDispatcher>();
        // A multiplier below 1 shortens the normal attack's cooldown, which is what makes the
        // arrows quicker.
        buffs.buffData = {{"NormalAtk_CoolDownMultiplier", 0.8f, 8.0f}};
        auto& label = root.AddComponent<Game::TempBuffEffectTextDisplayer>();
        label.buffDispatcher = &buffs;
        label.UIText = &FloatingLabel(root);
    });
}

Engine::ObjectTemplate VigourTriggerTemplate() {
    return Engine::ObjectTemplate(kVigourTriggerKey, [](SceneObject& root) {
        TriggerPlate(root, Color{0.4f, 1.0f, 0.45f, 1.0f});
        // The entry has no third value, unlike the haste entry above, because this buff is not a
        // timed one.
        root.AddComponent<Game::BuffTriggerDispatcher>().buffData = {{"Health", 30.0f}};
    });
}

}  // namespace Quarn::Content
