// Pebblewick: the developers' object picker, which outlines what lies under the mouse.
#include "framework/debug/Pebblewick.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/input/Input.h"
#include "engine/ui/layout/LayoutElement.h"
#include "framework/debug/PointerRay.h"

namespace Quarn::Framework {

// Runs the picker once per update: F3 flips the mode, and while it is on the object under the
// pointer is outlined anew each time. Without a UI system there is no input to read, so nothing
// happens.
void Pebblewick::OnUpdate() {
    Engine::UiSystem* ui = Engine::UiSystem::For(GetWorld());
    if (ui == nullptr) {
        return;
    }
    if (ui->GetInput().GetKeyDown(Engine::Key::F3)) {
        isSelecting = !isSelecting;
        Engine::Log::Info("Pebblewick: picking {}", isSelecting ? "on" : "off");
    }
    if (!isSelecting) {
        ClearHighlight();
        return;
    }
    // With nothing under the pointer the last highlight stays, until another object is picked or
    // picking is turned off.
    if (Engine::SceneObject* picked = PickUnderPointer()) {
        Highlight(*picked);
    }
}

// A collider highlight is created without a parent, so destroying this component would not take it
// along.
void Pebblewick::OnDestroy() {
    ClearHighlight();
}

// Tries the UI first and the physics world second, so an element hides colliders behind it. The UI
// system is not checked for null here; OnUpdate has done so before calling.
Engine::SceneObject* Pebblewick::PickUnderPointer() const {
    Engine::UiSystem* ui = Engine::UiSystem::For(GetWorld());
    const glm::vec2 pointer = ui->GetInput().PointerPosition();
    if (Engine::SceneObject* element = ui->Raycast(pointer)) {
        return element;
    }
    const auto ray = PointerRay(GetWorld(), pointer);
    if (!ray) {
        return nullptr;
    }
    Engine::RaycastHit hit;
    auto& physics = Engine::PhysicsWorld::Of(GetWorld());
    if (!physics.Raycast(ray->first, ray->second, hit) || hit.collider == nullptr) {
        return nullptr;
    }
    return &hit.collider->GetSceneObject();
}

// The highlight may already be gone, since a UI outline is a child of its target, hence the check
// before Destroy. Calling this with nothing shown is harmless.
void Pebblewick::ClearHighlight() {
    if (Engine::SceneObject* shown = highlightObject.Get()) {
        shown->Destroy();
    }
    highlightObject = nullptr;
}

// Replaces the current highlight with one for the target. The first match of box collider, sphere
// collider and RectTransform decides the form; a target with none of them ends up with no
// highlight.
void Pebblewick::Highlight(Engine::SceneObject& target) {
    ClearHighlight();
    Engine::World& world = target.GetWorld();
    // A collider's own shape and size, drawn where it stands.
    auto shapeOf = [&](Engine::ShapeRenderer::Shape shape, glm::vec3 size, glm::vec3 center) {
        Engine::SceneObject& shown = world.CreateObject("Highlight");
        shown.GetTransform().SetPosition(target.GetTransform().Position());
        shown.GetTransform().SetRotation(target.GetTransform().Rotation());
        shown.GetTransform().SetLocalScale(target.GetTransform().LocalScale());
        auto& drawn = shown.AddComponent<Engine::ShapeRenderer>();
        drawn.shape = shape;
        drawn.size = size;
        drawn.offset = center;
        drawn.color = highlightColor;
        highlightObject = &shown;
    };
    if (const auto* box = target.GetComponent<Engine::BoxCollider>()) {
        shapeOf(Engine::ShapeRenderer::Shape::Box, box->Size(), box->Center());
        return;
    }
    if (const auto* sphere = target.GetComponent<Engine::SphereCollider>()) {
        // The shape takes a full size per axis, so the radius is doubled: 0.5 gives a size of 1 on
        // each axis.
        shapeOf(Engine::ShapeRenderer::Shape::Sphere, glm::vec3(sphere->Radius() * 2.0f),
                sphere->Center());
        return;
    }
    const auto* rect = target.GetComponent<Engine::RectTransform>();
    if (rect == nullptr) {
        return;
    }
    Engine::SceneObject& shown = world.CreateObject("UIHighlight", &target);
    auto& outline = shown.AddComponent<Engine::RectTransform>();
    outline.SetAnchors(rect->AnchorMin(), rect->AnchorMax());
    outline.SetPivot(rect->Pivot());
    outline.SetSizeDelta(rect->SizeDelta());
    auto& image = shown.AddComponent<Engine::Image>();
    image.SetColor(Engine::Color{0.0f, 1.0f, 0.0f, 0.3f});
    // Keeps the outline from catching the pointer; otherwise the next pick would return the
    // outline instead of the element beneath it.
    image.raycastTarget = false;
    // Keeps a layout on the target from arranging the outline among its real children and shifting
    // them.
    shown.AddComponent<Engine::LayoutElement>().ignoreLayout = true;
    highlightObject = &shown;
}

}  // namespace Quarn::Framework
